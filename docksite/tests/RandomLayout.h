// Random layout documents for tests: well-formed XML whose sites, zones, ids
// and numbers are drawn from tables of ordinary and hostile values.
#pragma once

#include <random>
#include <string>
#include <vector>

// Every choice is drawn from one seeded generator, in order, so a seed gives the same sequence of
// documents on each run. Adding or moving a single Pick changes every document drawn after it.
class RandomLayout {
 public:
  RandomLayout(unsigned seed, std::vector<std::string> ids, std::vector<std::string> siteIds)
      : FRng(seed), FIds(std::move(ids)), FSiteIds(std::move(siteIds)) {}

  // Each document gets 0 to 3 sites. About a third of them float, with four numbers drawn from the
  // table; the rest name a drawn site id. One site in eight gets no root zone.
  std::string Next() {
    std::string xml = "<sitelist>";
    const int sites = Pick(4);
    for (int i = 0; i < sites; ++i) {
      if (Pick(3) == 0) {
        xml += "<site floating='1' left='" + Number() + "' top='" + Number() + "' width='" +
               Number() + "' height='" + Number() + "'>";
      } else {
        xml += "<site id='" + FSiteIds[Pick(FSiteIds.size())] + "'>";
      }
      if (Pick(8) != 0) xml += Zone(0);
      xml += "</site>";
    }
    return xml + "</sitelist>";
  }

 private:
  // Gives a value in [0, n) by taking the generator output modulo n; for example, output 10 with n
  // of 4 gives 2. With n of 0 it returns 0 and does not advance the generator.
  int Pick(size_t n) { return n ? static_cast<int>(FRng() % n) : 0; }

  std::string Number() {
    static const char* numbers[] = {
        "0",          "1",           "-1",  "50",    "120", "300", "-2000", "700",  "0x10",
        "2147483647", "-2147483648", "abc", "1e308", "nan", "0.5", "0.25",  "-0.5", "16777215"};
    return numbers[Pick(std::size(numbers))];
  }

  // depth counts nesting from the site's root zone, which is 0.
  std::string Zone(int depth) {
    static const char* kinds[] = {"PANEL", "PANEL", "PANEL", "HORZ",
                                  "VERT",  "TABS",  "tabs",  "horz"};
    const bool leafOnly = depth >= 5;
    // The first three entries are all PANEL, so from depth 5 on only PANEL is drawn; below that
    // PANEL comes 3 times in 8, and lower-case kinds also appear.
    std::string kind = kinds[Pick(leafOnly ? 3 : std::size(kinds))];
    if (Pick(60) == 0) kind = "GRID";
    std::string z = "<zone kind='" + kind + "'";
    if (Pick(6) == 0) z += " autohide='1'";
    // Every PANEL gets an id, and so does one zone in ten of other kinds. The visible flag and the
    // hidden and floating sizes appear only on zones that have an id.
    if (kind == "PANEL" || Pick(10) == 0) {
      z += " id='" + FIds[Pick(FIds.size())] + "'";
      if (Pick(4) != 0) z += " visible='1'";
      if (Pick(3) == 0) z += " hiddenwidth='" + Number() + "' hiddenheight='" + Number() + "'";
      if (Pick(4) == 0) z += " floatwidth='" + Number() + "' floatheight='" + Number() + "'";
    }
    if (Pick(3) == 0) z += " activetab='" + Number() + "'";
    if (Pick(2) == 0) z += " size='" + Number() + "'";
    if (Pick(2) == 0) z += " dsize='" + Number() + "'";
    if (Pick(8) == 0) z += " isspace='1'";
    const bool container = kind != "PANEL" && kind != "GRID";
    // Containers get 0 to 4 children; PANEL and GRID zones get them only one time in twenty. Past
    // depth 5, nesting goes on only through that one-in-twenty chance.
    const int children = container || Pick(20) == 0 ? Pick(5) : 0;
    // A zone with zero children is written as a self-closing tag.
    if (children == 0) return z + "/>";
    z += ">";
    for (int i = 0; i < children; ++i) z += Zone(depth + 1);
    return z + "</zone>";
  }

  std::mt19937 FRng;
  std::vector<std::string> FIds, FSiteIds;
};
