#pragma once
// File names in the order a file manager shows them: letter case ignored and
// runs of digits compared as numbers, so "Глава 2.txt" comes before
// "глава 10.txt".  The order is the same in every locale.

#include <QString>
#include <QStringList>

namespace quill {

/// Negative, 0 or positive as `a` comes before, with or after `b`.  Names
/// that differ only in letter case or in leading zeros are still ordered
/// (fewer zeros first, then by their characters), so 0 means equal.
int naturalCompare(QStringView a, QStringView b);

/// Sorts `names` with naturalCompare.
void sortNaturally(QStringList& names);

}  // namespace quill
