/*
 * Builds the message texts of the docking style errors and rethrows a caught error with a context
 * prefix put in front of its message. RethrowPrefixed tries the derived EZRKValueSyntax before
 * EZRKDockStyles so that it keeps its class, and it turns any other std::exception into
 * EZRKDockStyles.
 */
#include "dockstyles/core/DockStyleErrors.h"

#include <cstdint>
#include <exception>

EZRKValueSyntax::EZRKValueSyntax() : EZRKDockStyles(ostro::dockstyles::InvalidValueSyntaxText) {}

namespace ostro::dockstyles {

std::string UnknownLayerTypeText(const std::string& type) {
  return "Unknown state layer type: " + type + ".";
}

std::string DuplicateElementText(const std::string& name) {
  return "Duplicate element name " + name + ".";
}

std::string ElemSetNotDefinedText(const std::string& className) {
  return "Element set " + className +
         " is not defined. Element set classes should be registered using "
         "DockStyles.DefineElements method call in its unit initialization clause.";
}

std::string StyleNotFoundText(const std::string& name) {
  return "Style \"" + name + "\" is not found";
}

std::string ListIndexText(int64_t index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

// With no exception being handled, the bare throw calls std::terminate. An exception not derived
// from std::exception matches no handler and leaves unchanged.
void RethrowPrefixed(const std::string& prefix) {
  try {
    throw;
  } catch (const EZRKValueSyntax& e) {
    throw EZRKValueSyntax(prefix + ": " + e.what());
  } catch (const EZRKDockStyles& e) {
    throw EZRKDockStyles(prefix + ": " + e.what());
  } catch (const std::exception& e) {
    throw EZRKDockStyles(prefix + ": " + e.what());
  }
}

}  // namespace ostro::dockstyles
