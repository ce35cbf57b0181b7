#pragma once

#include <QList>
#include <QString>

class Prompter;
class ProgressWindow;
class cClaseDatosADO;
class cClaseDatosDAO;

// The office-wide checks of every applicant's latest application against SIGPAC (204, 310 and 313). They write
// nothing: their findings are rows in memory, a header row per finding followed by its detail rows, handed to the
// result window.
namespace Validacion {

// One row of a check's result. Fields a row does not use stay empty or 0.
struct FilaErrorGlobal {
    double Grupo = 0;
    qint64 CodErr = 0;  // the finding's code on header rows, 0 on detail rows
    int SubErr = 0;
    QString NomErr;
    QString CifNif;
    QString Nombre;
    int Solicitud = 0;
    QString Impreso;
    int NumParcela = 0;
    int SubParcela = 0;
    QString Provincia;
    QString Municipio;
    int Poligono = 0;
    double Parcela = 0;
    int Recinto = 0;
    double SupCat = 0;
    double SupEleg = 0;
    double SupSem = 0;
};
using ResultadoErrores = QList<FilaErrorGlobal>;

inline const QString kSigpacNoDisponible = QStringLiteral("El cd del SIGPAC no está disponible");
inline const QString kProcesoCancelado = QStringLiteral("Proceso cancelado por el usuario");
inline const QString kSinErrores = QStringLiteral("No se encontraron errores");
inline const QString kVariasSuperficies = QStringLiteral("Varias superficies declaradas para una mismo recinto SIGPAC");

// The applicant's name as the results keep it: name and surnames trimmed, joined by single blanks and padded
// with blanks to 77 characters (never cut).
QString NombreErrores(const QString& nombre, const QString& apellido1, const QString& apellido2);

// A line of a result window: the code (empty on detail lines) and the text.
struct LineaErrores {
    QString codigo;
    QString texto;
};

// The texts the windows and the reports share.
QString DetalleError204(const FilaErrorGlobal& f);
QString CabeceraError204(const FilaErrorGlobal& f, bool conSuperficie);
QString CabeceraError310(const FilaErrorGlobal& f);
// The location line of 310 (with the enclosure) and 313 (without); the reports spell the names out.
QString UbicacionError310(const FilaErrorGlobal& f, bool conRecinto, bool nombresLargos);

// The lines a result window shows.
QList<LineaErrores> LineasError204(const ResultadoErrores& r);
QList<LineaErrores> LineasError310(const ResultadoErrores& r, bool conRecinto);

}  // namespace Validacion

// Each check answers true when it found something and was not cancelled; the result then holds its rows. It tells
// the user when nothing was found, when it was cancelled and (310, 313) when there is no SIGPAC data object.
namespace Error204 {
bool ControlError204(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado);
}
namespace Error310 {
bool ControlError310(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado);
}
namespace Error313 {
bool ControlError313(cClaseDatosADO& datos, cClaseDatosDAO* sigpac, Prompter& prompter, ProgressWindow& ventana,
                     Validacion::ResultadoErrores& resultado);
}
