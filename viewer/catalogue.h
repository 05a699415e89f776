#pragma once

#include <QString>

// The law catalogue: 300 law numbers in 18 topic ranges, 267 texts, compiled in.
namespace catalogue {

inline constexpr int FirstLaw = 1;
inline constexpr int LastLaw = 300;
inline constexpr int TextCount = 267;
inline constexpr int NamesakeLaw = 131;

// A law number uniformly from 1 to 300, from the program's one generator (never reseeds it).
int drawLawNumber();
// The heading of the range that holds the number (1 to 300); trailing spaces and stops kept.
QString topicHeading(int lawNumber);
// The number's own text for 1 to 267, the namesake law's for 268 to 300.
QString lawText(int lawNumber);

} // namespace catalogue
