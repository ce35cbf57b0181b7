#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include "shell/report/report_render.h"

// The text of a report's pages written as PDF, as pdftotext reads it back. With SURCANO_SHOTS naming a folder the
// PDF is also left there under the given name, for a look by eye.
inline QString TextoPdf(const ReportDocument& doc, const QString& nombre)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(nombre + QStringLiteral(".pdf"));
    if (ReportRender::writePdf(doc, pdf)) return {};
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) {
        QFile::remove(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
        QFile::copy(pdf, carpeta + QLatin1Char('/') + nombre + QStringLiteral(".pdf"));
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
