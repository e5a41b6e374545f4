#pragma once
// What outlives a run: the settings-store keys every screen and level agrees on.
#include <string>
#include <string_view>

namespace mw {

/// The keys of the settings store. Absent keys read 0 unless the reader passes a default.
namespace SettingsKeys {
/// Highest level number won so far (3..17); the level selection opens this many buttons.
inline constexpr std::string_view LevelOpen = "LevelOpen";
/// The player's cash in dollars.
inline constexpr std::string_view myCash = "myCash";
/// Index of the excavator chosen in the vehicle shop.
inline constexpr std::string_view choice = "choice";
/// Maximum steer angle in degrees; its reader passes kDefaultSteer.
inline constexpr std::string_view steer = "steer";
inline constexpr int kDefaultSteer = 15;
/// 1: the vehicle drives all four wheels.
inline constexpr std::string_view fourwheeldrive = "fourwheeldrive";
/// Non-zero: the front disks follow the device tilt.
inline constexpr std::string_view steering = "steering";
/// 2: the advertising start-up log line is skipped.
inline constexpr std::string_view ad_flag = "ad_flag";
/// Expenses and level bonus of the checklist.
inline constexpr std::string_view expns = "expns";
inline constexpr std::string_view levelbonus = "levelbonus";
/// Bit N set: the reward of level N has been paid (each level pays once).
inline constexpr std::string_view rewardsPaid = "rewardsPaid";
/// Fewest whole seconds a win of level N has taken ("bestTime4"); absent: never won with a clock.
inline std::string bestTime(int level) { return "bestTime" + std::to_string(level); }
/// Most stars a win of level N has earned, 1 to 3 ("stars4").
inline std::string stars(int level) { return "stars" + std::to_string(level); }
/// 1: the game is silent (the sound switch of the pause panel, or the M key).
inline constexpr std::string_view soundOff = "soundOff";
}  // namespace SettingsKeys

}  // namespace mw
