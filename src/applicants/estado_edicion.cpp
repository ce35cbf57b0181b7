/*
 * Works out the tool states and the texts of the applicant window from the arguments alone,
 * without touching a widget or the database. EstadoEdicion builds an ordered list of tool and
 * state pairs, in which a tool can occur twice with different states. Whoever applies the list
 * must therefore go from first to last, so that the later entry stands. The text functions build
 * the applicant's name and the row counts.
 */
#include "applicants/estado_edicion.h"
#include "shell/text/spanish_text.h"

namespace Solicitantes {

namespace {

// Strips white space at the end only; blanks at the start stay. A null value gives the empty text.
QString rtrim(const QVariant& v)
{
    QString s = v.toString();
    int n = static_cast<int>(s.size());
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    s.truncate(n);
    return s;
}

}  // namespace

const QList<QString>& TitulosPestanas()
{
    static const QList<QString> titulos = {
        QStringLiteral("General"),      QStringLiteral("Detalles"),
        QStringLiteral("Recintos SIG"), QStringLiteral("E&xplotaciones Ganaderas"),
        QStringLiteral("Crotales"),     QStringLiteral("Der"),
        QStringLiteral("Derechos RPU"),
    };
    return titulos;
}

ToolStates EstadoEdicion(Modo modo, int pestana, int filas, bool nuevo)
{
    ToolStates out;
    auto set = [&](const char* id, bool on) { out.append({QString::fromLatin1(id), on}); };

    switch (modo) {
    case Modo::Editando:
        set("ID_Deshacer", true);
        set("ID_Guardar_Nuevo", true);
        set("ID_Guardar_Cerrar", true);
        set("ID_Insertarnuevo", false);
        set("ID_Notas", false);
        set("ID_Autorizacion", false);
        break;
    case Modo::Guardado:
        // For a new record the entry is left out here, because the last step of the function adds
        // it as disabled.
        if (!nuevo) set("ID_Insertarnuevo", true);
        set("ID_Notas", true);
        set("ID_Autorizacion", true);
        set("ID_Deshacer", false);
        set("ID_Guardar_Nuevo", false);
        set("ID_Guardar_Cerrar", false);
        break;
    // The tools that belong to single tabs are switched off first, and the tab's own case then
    // switches its tools on again. Moving these lines below the inner switch would leave them all
    // off.
    case Modo::Navegando: {
        set("ID_Imprimir", !nuevo);
        set("ID_Insertarnuevo", true);
        set("ID_Sexo", false);
        set("ID_Tipo", false);
        set("ID_DerechosRPU", false);
        set("ID_ReOrdenarDerechos", false);
        set("ID_SIGOLEI", false);
        set("ID_Torvel", false);
        const bool conFilas = filas >= 1 && !nuevo;
        set("ID_Borrar", conFilas);
        switch (pestana) {
        case kGeneral:
        case kDetalles:
            set("ID_Notas", conFilas);
            set("ID_Autorizacion", conFilas);
            set("ID_Buscar", true);
            break;
        case kRecintos:
            set("ID_Notas", true);
            set("ID_Autorizacion", true);
            set("ID_SIGOLEI", true);
            set("ID_Buscar", true);
            break;
        case kExplotaciones:
            set("ID_Notas", true);
            set("ID_Autorizacion", true);
            set("ID_Buscar", true);
            set("ID_Torvel", true);
            break;
        case kCrotales:
            set("ID_Notas", true);
            set("ID_Autorizacion", true);
            set("ID_Buscar", true);
            set("ID_Sexo", true);
            set("ID_Tipo", true);
            break;
        case kDer:
            set("ID_Notas", true);
            set("ID_Imprimir", false);
            set("ID_DerechosRPU", false);
            set("ID_ReOrdenarDerechos", false);
            set("ID_Autorizacion", false);
            set("ID_Buscar", false);
            break;
        case kDerechosRPU:
            set("ID_DerechosRPU", true);
            set("ID_ReOrdenarDerechos", true);
            set("ID_Notas", true);
            set("ID_Autorizacion", true);
            set("ID_Buscar", true);
            set("ID_Imprimir", false);
            break;
        // A tab outside the known ones gets the common entries and none for notes, authorisation
        // or search.
        default: break;
        }
        break;
    }
    }
    // Must stay last, since it overrides the true that Navegando has already put in the list.
    if (nuevo) set("ID_Insertarnuevo", false);
    return out;
}

QString NombreSolicitante(const QVariant& nombre, const QVariant& apellido1, const QVariant& apellido2)
{
    // An empty first surname leaves two blanks in the middle, as trimmed() works on the ends:
    // "ANA", "" and "GIL" give "ANA  GIL".
    return (rtrim(nombre) + QLatin1Char(' ') + rtrim(apellido1) + QLatin1Char(' ') + rtrim(apellido2)).trimmed();
}

QString TextoCuenta(const QString& nombre, int filas, Pestana pestana)
{
    const auto cuenta = [&](const char* singular, const char* plural) {
        // Read as UTF-8 because "explotación" holds an accented letter.
        return nombre + QStringLiteral(": ") +
               SpanishText::count(filas, QString::fromUtf8(singular), QString::fromUtf8(plural));
    };
    switch (pestana) {
    case kRecintos: return cuenta("recinto", "recintos");
    case kExplotaciones: return cuenta("explotación", "Explotaciones");
    case kCrotales: return cuenta("crotal", "Crotales");
    // Serves both entitlement tabs, and also any tab without a case of its own.
    default: return cuenta("derecho", "Derechos");
    }
}

QString TextoSolicitantes(int filas)
{
    return SpanishText::count(filas, QStringLiteral("solicitante"), QStringLiteral("solicitantes"));
}

}  // namespace Solicitantes
