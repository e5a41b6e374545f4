/*
 * Registers two scene fields, handing the material list to readMaterials through a custom reader.
 */
#include "driving/shift.h"

namespace mw {

void shift::describe(ClassBuilder<shift>& c) {
  c.field("t", &shift::t).customField("materials", [](shift& s, FieldReader& r) { return readMaterials(r, s.materials); });
}

}  // namespace mw
