#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "remittance/rptlistadocertificado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/fixed_record.h"

class Prompter;
class ProgressSink;
class ReportSink;
class cClaseDatosADO;

// The agency's answer files: the file numbers and entry dates of remitted applications and the registration of
// remitted incidence sheets. Both are read into a list (the pre-load), shown, and written row by row for the rows the
// user selects, each applicant locked while his row is written; what differs is the file's description, the checks
// of a line, the target (an application or a sheet) and the rows written.
namespace Incidencias {

enum class Respuesta {
    Expedientes,  // file numbers and entry dates of applications
    Fichas,       // registration of incidence sheets
};

// The fields of the pre-load lists, in the grid's order.
inline constexpr int kExpCifNif = 0;
inline constexpr int kExpSolicitante = 1;
inline constexpr int kExpSolicitud = 2;
inline constexpr int kExpPAC = 3;
inline constexpr int kExpAMB = 4;
inline constexpr int kExpCodigoEntidad = 5;
inline constexpr int kExpPagoUnico = 6;
inline constexpr int kExpSuperficie = 7;
inline constexpr int kExpGanaderia = 8;
inline constexpr int kExpIC = 9;
inline constexpr int kExpExpediente = 10;
inline constexpr int kExpFecha = 11;
inline constexpr int kExpIdReg = 12;
inline constexpr int kExpNumSolIxen = 13;
inline constexpr int kExpDC = 14;
inline constexpr int kExpRemesa = 15;
inline constexpr int kExpCampos = 16;
inline constexpr int kFicRemesa = 0;
inline constexpr int kFicCifNif = 1;
inline constexpr int kFicSolicitante = 2;
inline constexpr int kFicFicha = 3;
inline constexpr int kFicCodigoEntidad = 4;
inline constexpr int kFicFecha = 5;
inline constexpr int kFicIdReg = 6;
inline constexpr int kFicNumIxen = 7;
inline constexpr int kFicDC = 8;
inline constexpr int kFicCampos = 9;

// A pre-load list: field by row, as the grid reads it.
struct ListaRespuesta {
    Funciones::RowArray campos;
    int filas = 0;

    explicit ListaRespuesta(int numCampos = 0) : campos(numCampos) {}
    void anade(const QVariantList& fila);
    QVariant valor(int fila, int campo) const { return campos.value(campo).value(fila); }
    // The rows at those positions, in that order.
    ListaRespuesta subconjunto(const QList<int>& posiciones) const;
    // The position of the first row of that CIF/NIF; -1 when none.
    int buscaCifNif(Respuesta tipo, const QString& cifNif) const;
};

// The lines of each file, one description each.
const FixedRecord::Layout& FormatoExpedientes();
const FixedRecord::Layout& FormatoFichas();

// The lines of the file of file numbers and entry dates are 235 or 236 characters long.
inline const QString kLongitudIncorrecta = QStringLiteral("Longitud de línea incorrecta");
QString NoEncontrado(const QString& cifNif);
QString SinExpediente(const QString& cifNif);
QString FichaNoExiste(int ficha, const QString& cifNif);
QString FichaSinFecha(int ficha, const QString& cifNif);
QString SinDatos(const QString& ruta);

// Reads the file into a new list, line by line (upper-cased), empty lines passed over without a word; the other lines
// left out are told once, after the reading, each reason with its lines' numbers. Nothing when the file cannot be
// read, holds a line longer than any of these files, or leaves out more than ImportFile::kMaxOmittedLines lines (the
// user told).
std::optional<ListaRespuesta> PreCarga(Respuesta tipo, cClaseDatosADO& datos, Prompter& prompter, const QString& ruta);

// The boxes of the criteria, as the window opens them.
struct Criterios {
    bool pac = false;
    bool amb = false;
    bool pagoUnico = true;
    bool superficie = true;
    bool ganaderia = true;
    bool ic = false;
};
// "Listado de SOLICITUDES " and the six boxes' texts.
QString TextoCriterio(const Criterios& c);
// The positions of the rows the criteria let through (the AMB box takes no part); every row without criteria.
QList<int> Filtra(const ListaRespuesta& lista, const std::optional<Criterios>& criterios);

// The status bar's count: "3 Solicitudes", "2 Fichas".
QString TextoFilas(Respuesta tipo, int filas);
QString PreguntaImportar(Respuesta tipo, int seleccionadas);
QString FinImportar(Respuesta tipo);

struct ServiciosRespuesta {
    cClaseDatosADO& datos;
    Prompter& prompter;
    ProgressSink& progreso;
    // The target dialog: the applicant (CIF/NIF, a blank and the name in apostrophes) and his candidates, lowest
    // first; the one chosen, 0 for none.
    std::function<int(const QString& solicitante, const QList<int>& candidatos)> eligeDestino;
};

struct ResultadoRespuesta {
    bool confirmada = false;  // the user confirmed the import
    bool terminada = false;   // every selected row was gone through
    ReportRows listado;       // one row per applicant locked and processed, with its remittance ("Remesa")
    // The heading of each remittance among the rows of listado, from the first of its rows, in the order met.
    QList<Remesar::DatosCertificado> cabeceras;
};

// Writes the selected rows (positions in the list the grid shows), each under its applicant's lock and in one
// transaction, after the user's confirmation; ends with the final message. An error ends the import at that row
// (rolled back, told, then how many rows were imported and that the rest were not); the rows before keep what was
// written, and are listed for their certificates.
ResultadoRespuesta Importar(Respuesta tipo, ServiciosRespuesta& s, const ListaRespuesta& lista,
                            const QList<int>& seleccion);

// The certificates of sending of the rows imported: one for each remittance among them, with its own heading and
// rows, each in its preview (named by its remittance when there are several). Nothing when no row was imported.
void ImprimeListado(Respuesta tipo, cClaseDatosADO& datos, Prompter& prompter, ReportSink& sink,
                    const ResultadoRespuesta& r, const QDate& hoy = {});

}  // namespace Incidencias
