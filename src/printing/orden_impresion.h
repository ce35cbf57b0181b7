#pragma once

#include <QString>
#include <array>
#include <span>

#include "printing/forms/formulario_oficial.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The fixed order in which the print run prints an application's official forms, and which of them it prints.
namespace Impresion {

// The thirty form boxes of the print window, in their order in the window.
enum CajaImpreso {
    optDG,
    optDER,
    optDERDE,
    optPAC,
    optCAS,
    optFOR0,
    optFOR1,
    optCER,
    optSUBFOR,
    optPGR,
    optVN,
    optGAN1698,
    optICR,
    optSUB,
    optDOC,
    optAUT,
    optCOND,
    optRAS,
    optOviCap,
    optLac,
    optMODPAC,
    optMODCAS,
    optALEDOC,
    optALEGEN,
    optREM,
    optLCPAC,
    optLisErr,
    optAnexo,
    optCerBan,
    optComNAL,
    kCajasImpreso
};
// The boxes' captions, in that order.
extern const std::array<const char*, kCajasImpreso> kTitulosCajas;
// The boxes disabled in "Página concreta".
bool CajaSinPagina(CajaImpreso caja);

enum class ModoSeleccion { Todos, Alguno, Pagina };

// What the window chose: the mode, the ticked boxes, the page and the copies.
struct SeleccionImpresos {
    ModoSeleccion modo = ModoSeleccion::Todos;
    std::array<bool, kCajasImpreso> cajas{};
    int pagina = 0;  // at most 99
    int copias = 1;  // at most 9
};

// The check before a run: "Todos" passes; otherwise a second ticked box in page mode fails without a message, no
// ticked box and page 0 in page mode fail with their warning. False when the run must not start; pideFocoPagina
// is set when the page box should take the focus.
bool CompruebaSeleccion(const SeleccionImpresos& s, Prompter& prompter, bool* pideFocoPagina = nullptr);

// What a form of the order is handed.
enum class Entradas {
    Comunes,       // every common input
    SinTotImp,     // without the total (LAC, OVICAP)
    SinMunicipio,  // without the place (AUT reads its own)
    SoloCifNif,    // the CIF/NIF only
    CifNifMunicipio,
};
// How a form prints in "Página concreta".
enum class ModoPagina { No, Elegida, Entera };
// What switches a row on beyond its selection.
enum class Condicion {
    Paginas,     // its count above 0
    PaginasDG,   // its count above 0 and not a complementary sugar-beet application
    Errores,     // not a modification, or a modification with error 5311
    CertBan,     // not a modification, and the applicant has a bank certificate
    Compromiso,  // not a modification, and the applicant has a non-food commitment
    Anexo,       // not a modification, and not "Todos" in a draft
    Alegacion,   // a modification with a count above 0
};

struct FilaOrden {
    int numero;
    const char* informe;  // the report; row 25 chooses the checking list by the capture post
    CajaImpreso caja;
    const char* campo;  // the D00IMP count, "" when none
    Condicion condicion;
    ModoPagina pagina;
    Entradas entradas;
    const char* trabajo;   // after the applicant's name in the job caption
    const char* progreso;  // after CIF/NIF + " " + name in the progress caption
    int pasos;             // progress steps taken after the row, printed or not
};
// The 33 rows, in order.
std::span<const FilaOrden> OrdenImpresion();
// The steps of one application's printing: 33.
inline constexpr int kPasosImpresion = 33;
// The steps the closing, or a reprint's read, owns in a final run.
inline constexpr int kPasosCierre = 29;

// What decides the rows for one application, read under the applicant's lock.
struct DatosOrden {
    bool borrador = true;
    bool modificacion = false;
    bool remolachaComplementaria = false;  // FDE1COMREM
    bool error5311 = false;
    bool certificadoBancario = false;
    bool compromiso = false;
    bool entidadBancaria = false;  // the capture post is a bank branch
};

// Whether the row prints for the application, with the page counts handed to its forms.
bool FilaImprime(const FilaOrden& fila, const SeleccionImpresos& s, const DatosOrden& d,
                 const PaginasImpresos& paginas);
// The report of the row (row 25 by the capture post).
QString InformeFila(const FilaOrden& fila, const DatosOrden& d);
// The pages of the row to print: both the chosen page in page mode where the row prints page by page, else 0 (all).
int PaginaFila(const FilaOrden& fila, const SeleccionImpresos& s);
// Sets the row's inputs on its form.
void AsignaEntradas(FormularioOficial& f, const FilaOrden& fila, const PropiedadesFormulario& p);

// Whether the application has a finding of error 5311.
[[nodiscard]] Error HayError5311(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& hay);
// The rest of DatosOrden from the database: the sugar-beet flag, error 5311 (for a modification), the bank
// certificate and the commitment.
[[nodiscard]] Error LeeDatosOrden(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosOrden& d);

}  // namespace Impresion
