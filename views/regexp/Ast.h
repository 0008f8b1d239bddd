// The syntax tree of a pattern, shared by the emitters of the two program
// forms (the backtracking program and the expanded program of the linear-time
// engines) and by the analyses that pick search accelerators.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "views/regexp/Program.h"

namespace ostro::regexp {

// Group nesting is refused beyond this depth, so every walk over the tree may
// recurse: its depth is bounded by a small multiple of it.
inline constexpr int kMaxNesting = 200;

enum class NodeKind { Empty, Char, Any, Class, Assert, Backref, Group, Look, Concat, Alt, Repeat };

struct Node {
  NodeKind Kind = NodeKind::Empty;
  bool Fold = false;    // Char, Backref: case-insensitive
  bool DotAll = false;  // Any
  Op AssertOp = kBol;   // Assert
  char16_t Ch = 0;      // Char (folded when Fold)
  uint32_t Index = 0;   // Class: class index; Backref: group; Group: capture number or 0
  uint32_t Min = 0, Max = 0;
  bool Greedy = true;
  std::vector<std::unique_ptr<Node>> Kids;
};

using NodePtr = std::unique_ptr<Node>;

// Parses `pattern`; the character classes go to prog.Classes and the number of
// capturing groups to prog.GroupCount. Throws the compile errors.
NodePtr ParsePattern(std::u16string_view pattern, uint8_t modifiers, Program& prog);

// The fewest code units a match of `n` consumes (repeat counts of no account:
// whether it is zero is what counts).
uint64_t MinWidth(const Node& n);

// Fills in what the search knows before matching (the accelerators and
// analyses of Program) from the tree and the emitted program.
void Analyse(const Node& root, Program& prog);

}  // namespace ostro::regexp
