/*
 * Ties the names a scene file uses to the members that hold a model's kind, shape, box and paint.
 */
#include "platform/components/DisplayModel.hpp"

namespace tarmac {

void DisplayModel::Describe(Schema<DisplayModel>& s) {
  s.String("kind", &DisplayModel::kind);
  s.String("shape", &DisplayModel::shape);
  s.Vector("halfSize", &DisplayModel::halfSize);
  s.Vector("center", &DisplayModel::center);
  s.Colour("color", &DisplayModel::color);
}

}  // namespace tarmac
