// The exceptions of the docking style model and the texts they carry.
//
// EZRKValueSyntax is a kind of EZRKDockStyles, so a caller that only wants to
// show a style's failure catches the one class. Property errors read from a
// file keep their class and get "Class.Property: " put in front.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class EZRKDockStyles : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EZRKValueSyntax : public EZRKDockStyles {
 public:
  EZRKValueSyntax();
  explicit EZRKValueSyntax(const std::string& message) : EZRKDockStyles(message) {}
};

namespace ostro::dockstyles {

inline constexpr const char* InvalidValueSyntaxText = "Invalid value syntax";
inline constexpr const char* InvalidValueText = "Invalid value";
inline constexpr const char* PropertyNotFoundText = "Property not found.";
inline constexpr const char* ReadOnlyResourceText =
    "Can't write to a read-only resource style source.";
inline constexpr const char* DuplicateDefaultText = "Duplicate default style.";
inline constexpr const char* DefaultNotRegisteredText = "Default style is not registred.";
inline constexpr const char* NoDefaultRegisteredText = "No default style has been registered.";
inline constexpr const char* DrawNestingText = "Incorrect buffered draw nesting.";
inline constexpr const char* BufferSelectedText = "Buffer is already selected in another canvas.";

// "Unknown state layer type: %s."
std::string UnknownLayerTypeText(const std::string& type);
// "Duplicate element name %s."
std::string DuplicateElementText(const std::string& name);
// "Element set %s is not defined. ..."
std::string ElemSetNotDefinedText(const std::string& className);
// Style "%s" is not found
std::string StyleNotFoundText(const std::string& name);
// "List index out of bounds (%d)"
std::string ListIndexText(int64_t index);

// Throws a copy of the current exception's class with "prefix: " before its
// message (EZRKValueSyntax stays EZRKValueSyntax; anything else that is not a
// style error becomes EZRKDockStyles). Call from inside a catch block.
[[noreturn]] void RethrowPrefixed(const std::string& prefix);

}  // namespace ostro::dockstyles
