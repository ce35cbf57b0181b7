/*
 * Prints a one-page authorisation letter whose whole text sits in the page header. The constructor
 * lays out the controls with empty captions for the variable parts, and reportStart fills them
 * from the public members, so the caller sets those before the report runs. The paragraph and the
 * date line are built by two static functions that need no report object.
 */
#include "applicants/rptautorizacion.h"

#include "shell/db/funciones_codigos.h"
#include "shell/report/funciones_informes.h"
#include "shell/text/spanish_text.h"

rptAutorizacion::rptAutorizacion() : Report(QStringLiteral("rptAutorizacion"))
{
    printWidth = pageWidth() - 2 * 567;
    setFont(ReportFont{QStringLiteral("Tahoma"), 11, false});
    pageHeader.height = 9000;
    pageHeader.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855);
    pageHeader.addLabel(QStringLiteral("lblTexto"), 600, 2600, printWidth - 1200, 2800, {}).wrapped(true).tag =
        QStringLiteral("False");
    pageHeader.addLabel(QStringLiteral("lblFecha"), 600, 5800, printWidth - 1200, 300, {}).tag =
        QStringLiteral("False");
    pageHeader.addLabel(QStringLiteral("lblFdo"), 600, 7600, 700, 300, QStringLiteral("Fdo: ")).tag =
        QStringLiteral("False");
    pageHeader.addLabel(QStringLiteral("lblFirmado"), 1300, 7600, printWidth - 1900, 300, {}).tag =
        QStringLiteral("False");
}

QString rptAutorizacion::texto(const QString& nombre, const QString& cifNif, const QString& email, const QString& movil)
{
    return QStringLiteral("Yo, ") + nombre + QStringLiteral(", con CIF/NIF ") + cifNif +
           QStringLiteral(" y dirección de correo electrónico ") +
           (email.isEmpty() ? QString(15, QLatin1Char('.')) : email) +
           QStringLiteral(", y con número de teléfono móvil: ") +
           (movil.isEmpty() ? QString(9, QLatin1Char('.')) : movil) + QStringLiteral(", autorizo, a la Tesmaria, a") +
           QStringLiteral(" remitirme, a través de los mencionados medios, cualquier información que se considere de "
                          "interés.");
}

// The 25 blanks after "En" leave room for the place. The day is written without a leading zero.
QString rptAutorizacion::lineaFecha(const QDate& fecha)
{
    return QStringLiteral("En") + QString(25, QLatin1Char(' ')) + QStringLiteral(", a ") +
           QString::number(fecha.day()) + QStringLiteral(" de ") + SpanishText::monthName(fecha.month()) +
           QStringLiteral(" de ") + QString::number(fecha.year());
}

void rptAutorizacion::reportStart()
{
    Funciones::FormatoInforme(*this, true);
    pageHeader[QStringLiteral("lblTexto")].text = texto(LetNombre, LetCifNif, LetEmail, LetMovil);
    pageHeader[QStringLiteral("lblFecha")].text = lineaFecha(fecha.isValid() ? fecha : QDate::currentDate());
    // A company signs through its representative: no name under the signature.
    bool esCif = false;
    // esCif starts as false, so the name is printed unless the check sets it.
    Funciones::CompruebaCifNif(LetCifNif, esCif, true, true, nullptr);
    pageHeader[QStringLiteral("lblFirmado")].text = esCif ? QString() : LetNombre;
}

// One page: the header is the whole letter.
Report::Line rptAutorizacion::formatDetail(const ReportRow&) { return Line::End; }
