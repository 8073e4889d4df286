// Which lines of one text are not in another: the lines outside a longest common subsequence,
// for marking what differs between two versions of a script.
#pragma once

#include <string>
#include <vector>

namespace zolt {

// One flag per line of lines: true where the line is not matched by a line of other. Lines
// alike at both ends are matched at once; between them, when the two parts are too large to
// compare line by line in reasonable time and memory, every line there counts as differing.
std::vector<bool> LinesNotIn(const std::vector<std::string>& lines,
                             const std::vector<std::string>& other);

}  // namespace zolt
