#pragma once

#include <QString>

// Name and version of the program.
namespace Product {

inline QString name() { return QStringLiteral("Surcano"); }

inline constexpr int kMajor = SURCANO_VERSION_MAJOR;
inline constexpr int kMinor = SURCANO_VERSION_MINOR;
inline constexpr int kRevision = SURCANO_VERSION_PATCH;

// Year of the campaign this edition captures.
inline constexpr int kCampana = 2013;

// The program's edition of a campaign: "Surcano 2012".
inline QString edition(int campana) { return name() + QLatin1Char(' ') + QString::number(campana); }

// Major, minor and revision written one after the other: 14.5.0 gives "1450".
inline QString versionNumber()
{
    return QString::number(kMajor) + QString::number(kMinor) + QString::number(kRevision);
}

// "14.5.0"
inline QString versionText()
{
    return QString::number(kMajor) + QLatin1Char('.') + QString::number(kMinor) + QLatin1Char('.') +
           QString::number(kRevision);
}

}  // namespace Product
