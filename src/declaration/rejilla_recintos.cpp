/*
 * Runs the enclosure rows belonging to one parcel row of RejillaParcelas, and holds free functions
 * for the same window: toolbar states, two lookups and the deletion of a stored parcel. Carga
 * fills the RowEditor; after that the lambdas installed by the constructor decide which cells
 * open, check a typed area and spread it. An accepted area moves the enclosure's free and sown
 * figures and the parcel's remaining area together, so both grids share one balance. The check
 * stores the previous area in usadaAntes_ and the derivation reads it, so they must run in that
 * order for the same row. filaParcela ties this grid to the parcel row.
 */
#include "declaration/rejilla_recintos.h"

#include "shell/db/solicitud_cerrada.h"
#include "declaration/recintos_declaracion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_cascada.h"
#include "shell/db/funciones_consultas.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {
const QString kVentanaRecintos = QStringLiteral("frmDeclaracionSuperficies");
}

// The match is on the exact text, so the caller trims the code first, as puedeEditar does.
bool CultivoConCascara(const QString& cultivo)
{
    static const QStringList l = {QStringLiteral("104"), QStringLiteral("112"), QStringLiteral("125"),
                                  QStringLiteral("134"), QStringLiteral("135")};
    return l.contains(cultivo);
}

// The callbacks capture this, and the editor, the prompter and the parcel grid are held by
// reference, so this object must stay at its address and must not be outlived by an editor that
// can still call them.
RejillaRecintos::RejillaRecintos(cClaseDatosADO& datos, Prompter& prompter, RowEditor& editor,
                                 RejillaParcelas& parcelas)
    : datos_(datos), prompter_(prompter), editor_(editor), parcelas_(parcelas)
{
    editor_.setColumns(Columnas());
    editor_.setPrompter(&prompter_);
    editor_.setEditCheck([this](int f, int c) { return puedeEditar(f, c); });
    // Only the used area has a rule of its own; a value for another column passes with no refusal.
    editor_.setCellCheck([this](int f, int c, const QVariant& v) -> std::optional<Refusal> {
        if (c == ColPac::Usada) return compruebaUsada(f, v);
        return std::nullopt;
    });
    editor_.addDerivation(ColPac::Usada, [this](int f, int) { despuesDeUsada(f); });
    // Offers a first value for the used area only. An empty result from Prerrelleno means no
    // proposal.
    editor_.setStartValue([this](int f, int c) -> std::optional<QVariant> {
        if (c != ColPac::Usada) return std::nullopt;
        if (const std::optional<double> p = Prerrelleno(f)) return QVariant(*p);
        return std::nullopt;
    });
    // The dialog is captured by reference, so a function assigned after construction is still the
    // one called; an unset one makes the button do nothing. A dialog returning false leaves the
    // change flags alone. No cell value is returned, even on success, because the button cell has
    // nothing to store. With declarado set, the result also counts as a change to the declaration
    // itself, not just as unsaved work.
    const auto boton = [this](std::function<bool(int)>& dialogo, bool declarado) {
        return [this, &dialogo, declarado](int f, int) -> std::optional<QVariant> {
            if (!dialogo || !dialogo(f)) return std::nullopt;
            if (declarado) parcelas_.declaracionModificada = true;
            if (marcaCambio) marcaCambio();
            return std::nullopt;
        };
    };
    editor_.setHandler(ColPac::BtnCascara, boton(cascara, true));
    editor_.setHandler(ColPac::BtnSubrogacion, boton(subrogacion, false));
}

// Built once, on the first call, and shared afterwards.
const QList<VistaColumna>& RejillaRecintos::Vistas()
{
    static const QList<VistaColumna> v = [] {
        // One default entry per column makes the list index equal the ColPac number. All start
        // hidden, so a column without a ver call below stays in the rows as data but is not shown.
        QList<VistaColumna> l(ColPac::Total);
        for (VistaColumna& c : l) c.visible = false;
        const auto ver = [&](int c, const char* caption, int w, bool derecha = false, const char* formato = "") {
            l[c].caption = QString::fromUtf8(caption);
            l[c].widthTwips = w;
            l[c].visible = true;
            l[c].right = derecha;
            l[c].format = QString::fromUtf8(formato);
        };
        const char* ha = "##,##0.00";
        ver(ColPac::Orden, "Ord", 450, true);
        ver(ColPac::Provincia, "Pr", 350);
        ver(ColPac::CodMun, "Mun", 450);
        ver(ColPac::Municipio, "Municipio", 1800);
        ver(ColPac::Poligono, "Políg", 500, true);
        ver(ColPac::Parcela, "Parc", 550, true);
        ver(ColPac::Recinto, "Rec", 450, true);
        ver(ColPac::SupCat, "S. Rec", 800, true, ha);
        ver(ColPac::Usada, "S. Sem", 800, true, ha);
        ver(ColPac::Libre, "S. Libre", 800, true, ha);
        ver(ColPac::Sembrada, "S. Usada", 800, true, ha);
        ver(ColPac::BtnCascara, "Cáscara", 750);
        ver(ColPac::BtnSubrogacion, "Subrogación", 950);
        ver(ColPac::SupSub, "S. Subrogada", 1000, true, ha);
        ver(ColPac::CAP, "CAP", 450, true);
        ver(ColPac::AUTOEV, "Coef. Revision", 1100, true);
        ver(ColPac::SUPSOL, "S.Sol.", 700, true, ha);
        ver(ColPac::NumCas, "Numero Castaños", 1200, true);
        ver(ColPac::ForNumPri, "NºPriorización", 1100, true);
        l[ColPac::Usada].help = QStringLiteral("Superficie SigPac del recinto");
        l[ColPac::Libre].help = QStringLiteral("Superficie libre que resta en la parcela");
        return l;
    }();
    return v;
}

// Follows Vistas entry by entry, so both lists keep the same column numbers. Everything is
// read-only except the three columns given a kind below.
QList<EditColumn> RejillaRecintos::Columnas()
{
    QList<EditColumn> l;
    for (const VistaColumna& v : Vistas()) l.append(EditColumn(v.caption, EditKind::None));
    l[ColPac::Usada].kind = EditKind::Text;
    l[ColPac::BtnCascara].kind = EditKind::Button;
    l[ColPac::BtnSubrogacion].kind = EditKind::Button;
    return l;
}

// Blank or non-numeric content reads as 0, so callers cannot tell an empty cell from a typed zero.
double RejillaRecintos::num(int fila, int col) const
{
    return SpanishText::toNumber(editor_.value(fila, col)).value_or(0);
}

// Reads the rows of one parcel. With conservar, the areas already typed are gathered before the
// read and put back on the rows that match. The editor is only written at the end, so a failed
// read leaves the present rows as they were.
Error RejillaRecintos::Carga(int impreso, int parcela, bool conservar, bool ocultarCompletas)
{
    // While cargando is set the call does nothing and reports success, so the caller cannot take
    // an empty error as proof that rows were read.
    if (cargando) return {};
    QList<QVariantList> tecleadas;
    if (conservar)
        for (int i = 0; i < editor_.rowCount(); ++i)
            if (num(i, ColPac::Usada) != 0) tecleadas.append(editor_.row(i));
    // ocultarCompletas counts only together with conservar; a plain load passes both filter flags
    // as false.
    const FiltroRecintos filtro = conservar ? FiltroRecintos{true, ocultarCompletas} : FiltroRecintos{false, false};
    QList<QVariantList> filas;
    const SolicitudRejilla& s = parcelas_.solicitud();
    if (Error e = FilasRecintos(datos_, s.cifNif, s.solicitud, impreso, parcela, filtro, filas)) return e;
    for (QVariantList& f : filas) {
        f[ColPac::BtnCascara] = f[ColPac::BtnSubrogacion] = QStringLiteral("...");
        for (const QVariantList& t : tecleadas) {
            bool igual = true;
            // A row is the same enclosure when every column from Orden to SupCat has equal text,
            // so inserting a column in that range of ColPac changes the matching. Only Usada is
            // carried over; the other figures stay as read.
            for (int c = ColPac::Orden; c <= ColPac::SupCat && igual; ++c)
                igual = Values::asText(f.value(c)) == Values::asText(t.value(c));
            if (igual) f[ColPac::Usada] = t[ColPac::Usada];
        }
    }
    editor_.setRows(filas);
    return {};
}

// Blanks the areas without giving them back to Libre, Sembrada or the parcel; those columns are
// not written here.
void RejillaRecintos::VaciaUsadas()
{
    for (int i = 0; i < editor_.rowCount(); ++i) editor_.setValue(i, ColPac::Usada, QVariant());
}

// The enclosure row is ignored: the answer depends on the crop and measures of the parcel at
// filaParcela, and so is the same for every enclosure.
bool RejillaRecintos::puedeEditar(int, int col) const
{
    const RowEditor& p = parcelas_.editor();
    const QString cultivo = Values::asText(p.value(filaParcela, ColPag::CodCultivo)).trimmed();
    switch (col) {
    case ColPac::Usada: return cultivo != QLatin1String("400");
    case ColPac::BtnCascara: return CultivoConCascara(cultivo);
    case ColPac::BtnSubrogacion:
        return MedidaAdmiteSubrogacion(Values::asText(p.value(filaParcela, ColPag::Medida1)).trimmed(),
                                       Values::asText(p.value(filaParcela, ColPag::Medida2)).trimmed());
    default: return false;
    }
}

// Proposes the smaller of the enclosure's free area and what the parcel still has to place. With
// 1.50 free and 0.80 pending it gives 0.80; with 0.30 free it gives 0.30. A row that already has
// an area, or a parcel with nothing pending, gets no proposal.
std::optional<double> RejillaRecintos::Prerrelleno(int fila) const
{
    if (num(fila, ColPac::Usada) != 0) return std::nullopt;
    const double pendiente =
        SpanishText::toNumber(parcelas_.editor().value(filaParcela, ColPag::LibreAgricola)).value_or(0);
    if (pendiente <= 0) return std::nullopt;
    return std::min(num(fila, ColPac::Libre), pendiente);
}

std::optional<Refusal> RejillaRecintos::compruebaUsada(int fila, const QVariant& valor)
{
    // A cleared cell counts as 0, so deleting the area is accepted, while text that is not a
    // number is refused.
    const bool vacio = Values::asText(valor).trimmed().isEmpty();
    const std::optional<double> leido = vacio ? std::optional<double>(0) : SpanishText::toNumber(valor);
    if (!leido) return Refusal{QStringLiteral("Debe introducir un valor numérico"), Icon::Critical};
    if (*leido < 0) return Refusal{QStringLiteral("La superficie usada no puede ser negativa"), Icon::Critical};
    // Rounded before the limits are tested, so the figure judged is the one despuesDeUsada will
    // store.
    const double nueva = Funciones::Redondea(*leido, 2);
    // The cell still holds the old area at this point; it is kept for the balance in
    // despuesDeUsada.
    usadaAntes_ = num(fila, ColPac::Usada);
    Error e;
    if (nueva > num(fila, ColPac::SupCat))
        return Refusal{Funciones::DescripcionError(datos_, 214, 0, &prompter_, e), Icon::Critical};
    // Libre already excludes the row's old area, so that area is added back: with 0.50 free and
    // 1.00 used before, up to 1.50 is accepted. Rounding the sum matters because 0.70 + 0.10 in
    // binary falls just short of 0.80 and would refuse a valid 0.80.
    if (nueva > Funciones::Redondea(num(fila, ColPac::Libre) + usadaAntes_, 2))
        return Refusal{Funciones::DescripcionError(datos_, 115, 1, &prompter_, e), Icon::Critical};
    return std::nullopt;
}

// Applies the difference between old and new area. Going from 1.00 to 1.30 takes 0.30 from Libre,
// adds 0.30 to Sembrada and takes 0.30 from the parcel's LibreAgricola. Running it twice for one
// check would apply the difference twice.
void RejillaRecintos::despuesDeUsada(int fila)
{
    const double nueva = Funciones::Redondea(num(fila, ColPac::Usada), 2);
    const double antes = usadaAntes_;
    editor_.setValue(fila, ColPac::Usada, nueva);
    editor_.setValue(fila, ColPac::Libre, Funciones::Redondea(num(fila, ColPac::Libre) + antes - nueva, 2));
    editor_.setValue(fila, ColPac::Sembrada, Funciones::Redondea(num(fila, ColPac::Sembrada) + nueva - antes, 2));
    RowEditor& p = parcelas_.editor();
    // The parcel row may not exist, with filaParcela negative or past the end; the enclosure
    // figures are then updated alone.
    if (filaParcela >= 0 && filaParcela < p.rowCount())
        p.setValue(filaParcela, ColPag::LibreAgricola,
                   Funciones::Redondea(SpanishText::toNumber(p.value(filaParcela, ColPag::LibreAgricola)).value_or(0) +
                                           antes - nueva,
                                       2));
    parcelas_.declaracionModificada = true;
    if (marcaCambio) marcaCambio();
}

// Returns each used area to the free one and makes the result the new LibreOriginal: 0.20 free and
// 1.30 used become 1.50 in both. Usada keeps its value, so a second call would add it again.
void RejillaRecintos::DevuelveSuperficies()
{
    for (int i = 0; i < editor_.rowCount(); ++i) {
        const double usada = num(i, ColPac::Usada);
        if (usada == 0) continue;
        const double libre = num(i, ColPac::Libre) + usada;
        editor_.setValue(i, ColPac::Libre, libre);
        editor_.setValue(i, ColPac::LibreOriginal, libre);
    }
}

QList<RecintoLista> RejillaRecintos::Recintos() const
{
    QList<RecintoLista> l;
    l.reserve(editor_.rowCount());
    for (int i = 0; i < editor_.rowCount(); ++i) l.append(RecintoDeFila(editor_.row(i)));
    return l;
}

// Actions that need a settled declaration wait for libre, meaning no unsaved changes and no row
// being inserted. Deleting needs only rows and no insertion, so it stays available with changes
// pending. The closed state is applied last, over the finished rule.
ToolStates HerramientasDeclaracion(const EstadoDeclaracion& e)
{
    const bool libre = !e.cambios && !e.insertando;
    const ToolStates regla{{QStringLiteral("ID_Guardar_Cerrar"), e.cambios},
                           {QStringLiteral("ID_Deshacer"), e.cambios},
                           {QStringLiteral("ID_Insertarnuevo"), libre},
                           {QStringLiteral("ID_Borrar"), e.hayFilas && !e.insertando},
                           {QStringLiteral("ID_Ordenarporimpresos"), e.hayFilas},
                           {QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"), e.hayFilas && !e.insertando},
                           {QStringLiteral("ID_ASR"), e.parcelasGuardadas && e.hayFilas && libre},
                           {QStringLiteral("ID_ResumenPAC"), e.parcelasGuardadas && libre},
                           {QStringLiteral("ID_CalculoDeRetiradayBarbecho"), e.hayFilas && libre},
                           {QStringLiteral("ID_DistribucionCatastral"), e.hayFilas && libre},
                           {QStringLiteral("ID_Alegaciones"), e.modificacion}};
    return Funciones::HerramientasSegunCierre(regla, e.cerrada);
}

// A failed query also gives false, so the caller must look at error before reading the result as
// no parcels.
bool TieneParcelasGuardadas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    const RowList l = datos.LeerLista(QStringLiteral("SELECT COUNT(*) FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=?"),
                                      {cifNif, solicitud}, error);
    return !error && !l.isEmpty() && Values::asInteger(l.value(0, 0)) > 0;
}

// An unknown code and a failed query both give an empty name; the error is not passed on.
QString NombreUsoSigpac(cClaseDatosADO& datos, const QString& codUso)
{
    Error e;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT FUSSNOMUSO FROM M00USS WHERE FUSSCODIGO=?"), {codUso}, e);
    return e || l.isEmpty() ? QString() : Values::asText(l.value(0, 0));
}

// The key is the form and number as stored, not those the grid may show after an edit. Refusals
// come first, then the question, then the checks against the database, and only then the
// transaction. Rechazada covers a refusal, a No and a database error alike.
Borrado BorraParcela(cClaseDatosADO& datos, Prompter& prompter, const SolicitudRejilla& s, bool altaModificacion,
                     int impresoOriginal, int parcelaOriginal, const QDate& hoy, LecturaDeclaracion* leida)
{
    // In a modification, only a parcel marked by altaModificacion as added there may be deleted.
    if (s.modificacion && !altaModificacion) {
        prompter.message(kSoloBorrarAnadidas, Icon::Warning);
        return Borrado::Rechazada;
    }
    if (prompter.ask(QStringLiteral("¿ Está seguro de que desea borrar este registro ?"), Buttons::YesNo, Answer::No,
                     Icon::Warning) != Answer::Yes)
        return Borrado::Rechazada;
    Error e;
    const RowList pag = datos.LeerLista(QStringLiteral("SELECT FPAGNUMIMP FROM D00PAG WHERE FPAGCIFNIF=? AND "
                                                       "FPAGCODSOL=? AND FPAGNUMIMP=? AND FPAGNUMPA=?"),
                                        {s.cifNif, s.solicitud, impresoOriginal, parcelaOriginal}, e);
    if (e) {
        prompter.reportError(e.at(kVentanaRecintos, QStringLiteral("tlbDeclaracionSuperficies_ToolClick")));
        return Borrado::Rechazada;
    }
    // Nothing is shown to the user here; the separate result lets the caller decide what to do
    // with a row that is not stored.
    if (pag.isEmpty()) return Borrado::NoEncontrada;
    if (impresoOriginal >= 4 && impresoOriginal <= 6) {
        prompter.message(kNoBorrarForestacion, Icon::Warning);
        return Borrado::Rechazada;
    }
    if (!Funciones::PermiteCambios(datos, prompter, s.cifNif, s.solicitud)) return Borrado::Rechazada;
    // Check, deletion, cascade and change stamp share one transaction, and each error returns at
    // once, so the later steps do not run after a failure.
    e = datos.EnTransaccion([&]() -> Error {
        // The number may name another parcel by now: only the one the window read goes.
        if (leida)
            if (Error x = leida->Comprueba(datos, s.cifNif, s.solicitud, impresoOriginal, parcelaOriginal, false))
                return x;
        if (Error x = datos.Ejecutar(QStringLiteral("DELETE FROM D00PAG WHERE FPAGCIFNIF=? AND FPAGCODSOL=? AND "
                                                    "FPAGNUMIMP=? AND FPAGNUMPA=?"),
                                     false, {s.cifNif, s.solicitud, impresoOriginal, parcelaOriginal}))
            return x;
        if (Error x = Funciones::BorrarEnCascada(datos, QStringLiteral("d00PAG"),
                                                 {s.cifNif, s.solicitud, impresoOriginal, parcelaOriginal}))
            return x;
        return Funciones::SellaCambio(datos, s.cifNif, s.solicitud, hoy);
    });
    if (e) {
        prompter.reportError(e.at(kVentanaRecintos, QStringLiteral("tlbDeclaracionSuperficies_ToolClick")));
        return Borrado::Rechazada;
    }
    // Done only after the transaction has succeeded, so a failed deletion leaves the record of
    // what the window read untouched. leida may be null, which skips both this and the check
    // above.
    if (leida) leida->Renueva(impresoOriginal, parcelaOriginal, impresoOriginal, parcelaOriginal, {});
    return Borrado::Borrada;
}

}  // namespace Declaracion
