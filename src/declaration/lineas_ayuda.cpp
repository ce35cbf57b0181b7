/*
 * Keeps the check boxes of the aid-line letters and the string they stand for, and looks up
 * whether a combination is listed. Carga resets the boxes, checks the parcel's letters, enables
 * those the crop admits and adds defaults when the parcel has none. Later changes pass through
 * aplica, which holds the exclusion rules, and rehace, which writes the string in the stored
 * order. Marca does not test the combination; that is left to CombinacionAdmitida.
 */
#include "declaration/lineas_ayuda.h"

#include <QStringList>

#include "declaration/referencia_cultivo.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

const QChar kSinAyuda = QLatin1Char('R');
const QChar kSinForestacion = QLatin1Char('S');
const QChar kCalidadAlgodon = QLatin1Char('L');

// Boxes the crop's letters may enable; Q, Z and S never are.
const QString kHabilitables = QStringLiteral("HGKLOXUWRVAMB");
// Of the crop's letters, those a new parcel gets checked.
const QString kMarcadasPorDefecto = QStringLiteral("HGKLRSUA");
// Focus order on activation (L never takes it).
const QString kOrdenFoco = QStringLiteral("HVQZBMKOXWAURGS");

bool enLista(const QString& producto, const char* lista)
{
    // Splitting makes the match one of whole codes, so "01" is not found inside "001".
    return QString::fromLatin1(lista).split(QLatin1Char('-')).contains(producto);
}

}  // namespace

QString OrdenaLineasAyuda(const QString& letras)
{
    QString r;
    // Walking the fixed order sorts and removes duplicates at once: "UHPH" becomes "HU".
    for (QChar c : kOrdenLineasAyuda)
        if (letras.contains(c)) r += c;
    return r;
}

QString LetrasPermitidas(cClaseDatosADO& datos, const QString& producto, const QString& variedad, Error& error)
{
    const ReferenciaCultivo ref = LeeReferenciaCultivo(datos, producto, variedad, error);
    return Values::asText(ref.valor(QStringLiteral("LinAyu"))).trimmed();
}

QString TextoCombinacionNoCompatible(const QString& letras)
{
    return QStringLiteral("La combinación de líneas de ayuda ") + letras + QStringLiteral(" no es compatible");
}

// The letters are looked up as given, without sorting, so they must already be in the stored
// order: "UH" would miss a row that holds "HU".
bool CombinacionAdmitida(cClaseDatosADO& datos, const QString& letras, Prompter& prompter)
{
    Error e;
    const RowList fila =
        datos.LeerLista(QStringLiteral("SELECT Id FROM M00CPA WHERE FCPALINAYU=? LIMIT 1"), {letras}, e);
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmLineaAyuda"), QStringLiteral("CompruebaCombinacion")));
        return false;
    }
    if (!fila.isEmpty()) return true;
    prompter.message(TextoCombinacionNoCompatible(letras), Icon::Critical);
    return false;
}

void LineasAyuda::Carga(const QString& permitidas, const QString& lineas, const QString& producto,
                        const QString& variedad, bool complementariaRemolacha)
{
    // Kept because Deshacer enables the boxes again from these two values.
    permitidas_ = permitidas;
    complementaria_ = complementariaRemolacha;
    lineas_ = lineas;
    cambiada_ = false;
    // A fresh dialog: L unchecked and enabled, as designed; the reset leaves it alone.
    marcadas_[kCalidadAlgodon] = false;
    habilitadas_[kCalidadAlgodon] = true;
    reinicia();
    for (QChar c : lineas)
        if (kOrdenLineasAyuda.contains(c)) aplica(c, true);
    habilita();
    // A parcel with letters stops here, keeping its string as given, even letters without a box,
    // and not counting as changed.
    if (!lineas.isEmpty()) return;

    for (QChar c : permitidas)
        if (kMarcadasPorDefecto.contains(c)) aplica(c, true);
    // These product defaults do not depend on the letters the crop admits. They come after them,
    // so any of them also clears an R set just before.
    const auto marca = [this](const char* letras) {
        for (const char* p = letras; *p; ++p) aplica(QLatin1Char(*p), true);
    };
    if (enLista(producto, "001-002-003-004-005-006-007-008-009-010-011-012-013-019-033-034-035")) marca("U");
    if (producto == QLatin1String("081")) {
        marca("U");
        // Variety "000" of product 081 gets U alone; another variety gets U, K and L.
        if (variedad != QLatin1String("000")) marca("KL");
    }
    if (enLista(producto, "083-101")) marca("U");
    if (enLista(producto, "104-112-125-134-135")) marca("H");
    if (producto == QLatin1String("082")) marca(complementaria_ ? "V" : "WU");
    if (enLista(producto, "050-051-236")) marca("U");
    // Comes last so that no earlier default survives it: for product 082 with crop letters "HU", H
    // and U are checked, V is added and U removed, leaving "HV".
    if (complementaria_) {
        aplica(QLatin1Char('U'), false);
        aplica(kSinAyuda, false);
    }
    // This also marks the parcel as changed, even when no default applied.
    rehace();
}

void LineasAyuda::Marca(QChar letra, bool marcada)
{
    aplica(letra, marcada);
    rehace();
}

void LineasAyuda::Deshacer()
{
    // The loaded letters are not restored. L keeps its mark, so the rebuilt string is either empty
    // or "L".
    reinicia();
    habilita();
    rehace();
}

QChar LineasAyuda::PrimeraHabilitada() const
{
    for (QChar c : kOrdenFoco)
        if (habilitadas_.value(c)) return c;
    return {};
}

void LineasAyuda::aplica(QChar letra, bool marcada)
{
    // R excludes the other letters: checking it clears them, and checking any other but S clears
    // R. Clearing a box brings nothing back.
    marcadas_[letra] = marcada;
    if (!marcada) return;
    if (letra == kSinAyuda) {
        for (QChar c : kOrdenLineasAyuda)
            if (c != kSinAyuda) marcadas_[c] = false;
    } else if (letra != kSinForestacion) {
        marcadas_[kSinAyuda] = false;
    }
}

void LineasAyuda::reinicia()
{
    for (QChar c : kOrdenLineasAyuda) {
        if (c == kCalidadAlgodon) continue;
        marcadas_[c] = false;
        habilitadas_[c] = false;
    }
}

// Apart from the complementary case this only switches boxes on, so reinicia must run first or
// boxes from an earlier crop would stay enabled.
void LineasAyuda::habilita()
{
    for (QChar c : permitidas_)
        if (kHabilitables.contains(c)) habilitadas_[c] = true;
    // Applied after the crop's letters so that it overrides them. It disables the boxes without
    // touching their marks.
    if (complementaria_)
        for (QChar c : QStringLiteral("WUR")) habilitadas_[c] = false;
}

void LineasAyuda::rehace()
{
    QString r;
    for (QChar c : kOrdenLineasAyuda)
        if (marcadas_.value(c)) r += c;
    lineas_ = r;
    cambiada_ = true;
}

}  // namespace Declaracion
