#pragma once
// The two questions of the activity-log viewer, as the question window shows them.
#include <QString>

inline const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete the entire file");
inline const QString kPrintQuestion = QStringLiteral("Are you sure you want to print the list");
