#pragma once

#include <QList>
#include <QString>
#include <QStringList>


class RowList;

// How many sheets each official form prints for an application. The page counts of the print preparation and the
// form reports both take their sheets from here, so that "Impreso n de N" and the total after the control code
// are the pages that come out of the printer.
namespace Impresion {

// n lines (or blocks) at k a sheet: n / k rounded up; no lines, no sheet.
int Paginas(int n, int k);

// Lines a sheet of the parcel forms holds, by form number (1 PAC, 3 CAS, 4 FOR2080, 5 FOR1257, 7 REM); 0 for
// another number.
constexpr int LineasHojaParcelas(int impreso)
{
    switch (impreso) {
    case 1: return 11;
    case 3:
    case 7: return 9;
    case 4:
    case 5: return 10;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Checking list: 25 lines a sheet in a fixed-pitch font.

inline constexpr int kLineasListado = 25;

struct DocumentoListado {
    bool marcado = false;
    QString texto;  // the catalogue's text of the document
};

struct CroquisListado {
    QString marca;  // "S", "N" or "E"
    int impreso = 0;
    int parcela = 0;
};

// "[X] " or "[ ] " and the document's text.
QString LineaDocumentoListado(const DocumentoListado& d);
// An allegation text behind its prefix ("PAC: ", " IC: ", "AMB: ") cut into lines of at most 105 characters at the
// last blank (or at the 105th character when the line has none), each trimmed.
QStringList LineasTextoAlegacion(const QString& prefijo, const QString& texto);
// The plans: a rule, the heading, a rule and the plans five to a line; nothing without plans.
QStringList LineasCroquisListado(const QList<CroquisListado>& croquis);
// Every line of the list in print order: the documents, the PAC, AMB and IC texts (each line behind four blanks)
// and the plans. An empty text has no lines.
QStringList LineasListadoComprobacion(const QList<DocumentoListado>& documentos, const QString& textoPAC,
                                      const QString& textoIC, const QString& textoAMB,
                                      const QList<CroquisListado>& croquis);
int HojasListadoComprobacion(int lineas);

// ---------------------------------------------------------------------------------------------------------------
// Allegation forms ALEGA-PAC and ALEGA-CAS: six lines of each side a sheet.

inline constexpr int kLineasAlegacion = 6;

// A line of one side: the row it prints and whether it is that row's variety line.
struct LineaAlegacion {
    int fila = 0;
    bool variedad = false;
};

// The lines one side prints for a form: its rows of that form in order, each followed by a variety line when it is
// its parcel's first enclosure line (enclosure number 1) and its variety is not "...". The columns are the side's
// own: form, enclosure number and variety ("FHPANUMIMP", "FHPCNUMPAC", "FHPACODVAR" of the initial situation).
QList<LineaAlegacion> LineasAlegacion(const RowList& filas, int impreso, const QString& columnaImpreso,
                                      const QString& columnaLinea, const QString& columnaVariedad);
QList<LineaAlegacion> LineasAlegacionInicial(const RowList& filas, int impreso);
QList<LineaAlegacion> LineasAlegacionFinal(const RowList& filas, int impreso);
// Both sides share each sheet: the larger of their sheets.
int HojasAlegacion(int lineasInicial, int lineasFinal);

// ---------------------------------------------------------------------------------------------------------------
// PGR: the front holds 5 bovine holdings, 5 sheep-and-goat holdings and 4 partners a sheet, the reverse 20 pasture
// enclosures; each side prints at least one sheet.

inline constexpr int kBovinoHoja = 5;
inline constexpr int kOvinoCaprinoHoja = 5;
inline constexpr int kProfesionalesHoja = 4;
inline constexpr int kRecintosPGRHoja = 20;

int HojasPGRAnverso(int bovino, int ovinoCaprino, int profesionales);
int HojasPGRReverso(int recintos);
// The larger side; no sheet without bovine or sheep-and-goat holdings.
int HojasPGR(int bovino, int ovinoCaprino, int profesionales, int recintos);

// ---------------------------------------------------------------------------------------------------------------
// DOC: the front is one page; the reverse holds two integrated-production groups a sheet.

inline constexpr int kGruposDOCHoja = 2;

// One group as the reverse prints it: the rows of one group CIF that follow each other in "[Consulta linea DAP]"
// order, with the crop of each (type 1 cotton, 2 rice, 3 olive grove, 4 alfalfa, 5 sugar beet).
struct GrupoAPI {
    QString cifNif;
    int solicitud = 0;
    QString cif;
    QString razon;
    bool algodon = false, arroz = false, olivar = false, alfalfa = false, remolacha = false;
};
QList<GrupoAPI> PrepararRegistroAPI(const RowList& dap);
int HojasDOC(int grupos);

// ---------------------------------------------------------------------------------------------------------------
// CER: five maintenance rows a sheet; every row prints. A parcel asking for premium "Q" or "Z" prints the form even
// without rows.

inline constexpr int kMantenimientosHoja = 5;

int HojasCER(bool lineaPrimas, int mantenimientos);

// ---------------------------------------------------------------------------------------------------------------
// SUB: each holder of "[Consulta linea SUB]" gets sheets of 4 subrogated enclosures, 2 breed lines and 4 species
// lines of his own, at least one.

inline constexpr int kRecintosSUBHoja = 4;
inline constexpr int kRazasSUBHoja = 2;
inline constexpr int kEspeciesSUBHoja = 4;

struct TitularSUB {
    int fila = 0;  // the holder's row in the holders list
    QString nif;
    QList<int> recintos, razas, especies;  // rows of the three lists that name him
    int hojas = 0;
};
// The holders of "[Consulta linea SUB]" with their rows of "[Recintos subrogados]", "[Consulta Linea Razas
// Subrogadas]" and "[Consulta Linea Especies Subrogadas]", matched on the whole CIF/NIF.
QList<TitularSUB> TitularesSUB(const RowList& titulares, const RowList& recintos, const RowList& razas,
                               const RowList& especies);
int HojasSUB(const QList<TitularSUB>& titulares);

// ---------------------------------------------------------------------------------------------------------------
// SUB-FOR: the parcels of one holder and afforestation file, 16 a sheet (4 lines of 4).

inline constexpr int kParcelasSUBFORHoja = 16;

struct GrupoSUBFOR {
    QString nif;
    QString expediente;
    QList<int> filas;  // its rows of "[Titulares de forestacion subrrogados declarados]"
    int hojas = 0;
};
// The rows that follow each other with the same holder and the same file number, each compared whole.
QList<GrupoSUBFOR> GruposSUBFOR(const RowList& parcelas);
int HojasSUBFOR(const QList<GrupoSUBFOR>& grupos);

// ---------------------------------------------------------------------------------------------------------------
// DERDE: 64 entitlements a sheet (two columns of 32). With the option B.3 (FSOLPARSUP) the form, its count and the
// remittance list the special entitlements justified with area, else all of them.

inline constexpr int kDerechosHoja = 64;

QString ConsultaDERDE(bool parcialSuperficie);
int HojasDERDE(int derechos);

// ---------------------------------------------------------------------------------------------------------------
// AUT: 19 partners a sheet. GAN-1698: one sheet per holding of sub-measure 1, 8 breed lines or 8 sub-measure 4
// holdings a sheet. ALE-GEN: 4 incidence answers a sheet. Parcels with differences of an allegation: 6 a sheet.

inline constexpr int kSociosAUTHoja = 19;
inline constexpr int kRazasGANHoja = 8;
inline constexpr int kExplotacionesSM4Hoja = 8;
inline constexpr int kAlegacionesGENHoja = 4;
inline constexpr int kDiferenciasHoja = 6;

int HojasAUT(int socios);
// ALE-GEN prints one sheet even without answers.
int HojasALEGEN(int alegaciones);
int HojasGANA(int explotacionesSM1, int razas, int explotacionesSM4);
}  // namespace Impresion
