#pragma once
// The page around the game in the browser (web/shell.html, web/page.js): progress kept in the
// browser's storage, the page told of each frame and of the end of the game, and a look into
// the running game for tests and demos (`marlowickPage.inspect("Roller")`: the scene, the last
// frame's stage times, where that object is).
// Elsewhere these do nothing.

namespace mw {
class Runtime;
}

namespace mw::browser {

/// Keeps `runtime` for inspection; after each save of its settings store, the data folder is
/// written to the browser's storage.
void attach(Runtime& runtime);
/// A frame was shown (the page hides its loading cover at the first).
void frameShown(long long frame);
/// The game quit: the page says so instead of a still picture.
void gameEnded();

}  // namespace mw::browser
