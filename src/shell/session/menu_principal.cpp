/*
 * Describes the main menu and the toolbar as constant tables and answers questions about a tool
 * from its id. The menu is a flat list in which each entry names its parent, and the tree exists
 * only through those names. An index over the menu tools and the toolbar-only tools is built on
 * first use, and visibility is decided by climbing from a tool through its parents in that index.
 * The ids are the sole link between the tables, so a changed id must be changed in every table and
 * comparison that uses it.
 */
#include "shell/session/menu_principal.h"

#include <QHash>
#include <QSet>

namespace MenuPrincipal {

namespace {

// Builds one table entry. An empty padre puts the tool at the top level. The ids are decoded as
// UTF-8 because some hold accented letters, such as "ID_PuestosGrabación"; a Latin-1 conversion
// would give them different text and lookups would miss. The parameters are not in the order of
// the fields: tooltip comes before separador in the initialiser.
Herramienta h(const char* id, const QString& caption, const char* padre = "", bool separador = false,
              const QString& tooltip = {})
{
    return {QString::fromUtf8(id), caption, QString::fromUtf8(padre), tooltip, separador};
}

// The index keeps pointers into the two static lists, not copies. They stay valid because those
// lists are constant and live until the program ends. Ids must be unique across both lists: a
// repeated id would replace the earlier entry, and a toolbar-only tool would win over a menu tool.
QHash<QString, const Herramienta*> indice()
{
    QHash<QString, const Herramienta*> out;
    for (const Herramienta& t : herramientas()) out.insert(t.id, &t);
    for (const Herramienta& t : soloBarra()) out.insert(t.id, &t);
    return out;
}

const QHash<QString, const Herramienta*>& porId()
{
    // Built once, at the first lookup. Neither table function may call busca while its list is
    // being filled, because that would enter this initialisation again.
    static const QHash<QString, const Herramienta*> index = indice();
    return index;
}

}  // namespace

// Each parent stands before its children, so a reader can build the menus in one pass. Nesting has
// no separate marker: "ID_Remesar" is a child of "ID_Solicitudes" and, because
// "ID_RemesarDeclaraciones" names it as padre, a submenu as well. A new entry needs a padre
// spelled exactly like an existing id; otherwise the climb in visible stops early and a hidden
// parent menu has no effect on it.
const QList<Herramienta>& herramientas()
{
    static const QList<Herramienta> list{
        h("ID_Solicitantes", QStringLiteral("&Solicitantes")),
        h("ID_MantenimientoSolicitantes", QStringLiteral("&Mantenimiento"), "ID_Solicitantes", false,
          QStringLiteral("Mantenimiento de solicitantes")),

        h("ID_Solicitudes", QStringLiteral("Solici&tudes")),
        h("ID_MantenimientoSolicitudes", QStringLiteral("&Mantenimiento"), "ID_Solicitudes", false,
          QStringLiteral("Mantenimiento de solicitudes")),
        h("ID_Imprimir", QStringLiteral("&Imprimir"), "ID_Solicitudes"),
        h("ID_Remesar", QStringLiteral("&Remesar..."), "ID_Solicitudes"),
        h("ID_RemesarDeclaraciones", QStringLiteral("&Remesar"), "ID_Remesar"),
        h("ID_DeclaracionesPendientes", QStringLiteral("Solicitudes &pendientes de remesar"), "ID_Remesar", true),
        h("ID_DeclaracionesIncompletas", QStringLiteral("Solicitudes &incompletas remesadas"), "ID_Remesar"),
        h("ID_DeclaracionesPendientesComplementar", QStringLiteral("Solicitudes pendientes de remesa &complementaria"),
          "ID_Remesar"),
        h("ID_ImportarSolicitudesRemesa", QStringLiteral("Importar &Solicitudes desde Remesa"), "ID_Solicitudes", true),
        h("ID_ImportarSolicitudes", QStringLiteral("Im&portar solicitudes"), "ID_Solicitudes"),
        h("ID_ImportarNumexpte", QStringLiteral("Importar &núm. expte y fecha"), "ID_Solicitudes"),
        h("ID_Certificadoenvio", QStringLiteral("Certificado de envio de remesa"), "ID_Solicitudes", true),
        h("ID_ImprimirCertificadoPresentacion", QStringLiteral("Imprimir certificado de presentacion de solicitud"),
          "ID_Solicitudes"),
        h("ID_Integridad", QStringLiteral("Integridad de solicitudes"), "ID_Solicitudes", true),
        h("ID_IntegridadParcelas", QStringLiteral("Integridad de parcelas"), "ID_Solicitudes"),

        h("ID_FicherosMaestros", QStringLiteral("&Ficheros maestros")),
        h("ID_Comarcas", QStringLiteral("&Comarcas"), "ID_FicherosMaestros"),
        h("ID_Municipios", QStringLiteral("&Municipios"), "ID_FicherosMaestros"),
        h("ID_Cultivos", QStringLiteral("Cu&ltivos"), "ID_FicherosMaestros"),
        h("ID_Variedades", QStringLiteral("&Variedades"), "ID_FicherosMaestros"),
        h("ID_Razas", QStringLiteral("&Razas"), "ID_FicherosMaestros"),
        h("ID_Bancos", QStringLiteral("&Bancos"), "ID_FicherosMaestros"),
        h("ID_Importes", QStringLiteral("&Importes"), "ID_FicherosMaestros"),
        h("ID_Usuarios", QStringLiteral("&Usuarios"), "ID_FicherosMaestros", true),

        h("ID_Utilidades", QStringLiteral("&Utilidades")),
        h("ID_Copiadeseguridad", QStringLiteral("&Copia de seguridad"), "ID_Utilidades"),
        h("ID_HacerCopiadeSeguridad", QStringLiteral("&Hacer copia de seguridad"), "ID_Copiadeseguridad"),
        h("ID_RestaurarCopiadeSeguridad", QStringLiteral("&Restaurar copia de seguridad"), "ID_Copiadeseguridad"),
        h("ID_UtilidadesBasededatos", QStringLiteral("&Utilidades Base de datos"), "ID_Utilidades"),
        h("ID_CompactarBasedeDatos", QStringLiteral("&Compactar"), "ID_UtilidadesBasededatos"),
        h("ID_UbicaciónBasedeDatos", QStringLiteral("&Ubicación de la base de datos"), "ID_UtilidadesBasededatos"),
        h("ID_CopiaAbierta", QStringLiteral("Copia &BD en Access"), "ID_UtilidadesBasededatos"),
        h("ID_Importar", QStringLiteral("&Importar"), "ID_UtilidadesBasededatos"),
        h("ID_ControlesGlobales", QStringLiteral("Controles &Globales"), "ID_Utilidades", true),
        h("ID_Error204", QStringLiteral("&Error 204"), "ID_ControlesGlobales"),
        h("ID_Error310", QStringLiteral("E&rror 310"), "ID_ControlesGlobales"),
        h("ID_Error313", QStringLiteral("Error 313"), "ID_ControlesGlobales"),
        h("ID_Otrasutilidades", QStringLiteral("&Otras utilidades"), "ID_Utilidades"),
        h("ID_Responsable", QStringLiteral("&Datos del responsable"), "ID_Otrasutilidades"),
        h("ID_ImportarDescripciones", QStringLiteral("&Importar descripciones de validaciones"), "ID_Otrasutilidades"),
        h("ID_ExportacionDatos", QStringLiteral("Exportación de datos geográficos"), "ID_Otrasutilidades"),
        h("ID_ActualizarCalculoImportes", QStringLiteral("&Actualizar cálculo de importes"), "ID_Otrasutilidades"),
        h("ID_Listadosyconsultas", QStringLiteral("&Listados y consultas"), "ID_Utilidades", true),
        h("ID_ConsultaSIGPAC", QStringLiteral("Consulta SIG&PAC"), "ID_Listadosyconsultas"),
        h("ID_ConsultaRecintosSIGPAC", QStringLiteral("Consulta &Recintos SIGPAC"), "ID_Listadosyconsultas"),
        h("ID_Citricos", QStringLiteral("Consulta recintos Citrícolas"), "ID_Listadosyconsultas"),
        h("ID_ConsultaRecintosconcambiosSIGPAC", QStringLiteral("Consulta recintos con &cambios SIGPAC"),
          "ID_Listadosyconsultas"),
        h("ID_Listadodecultivospormunicipio", QStringLiteral("Listado de cultivos por &municipio"),
          "ID_Listadosyconsultas", true),
        h("ID_ListadoImportesOficina", QStringLiteral("Listado de &importes por oficina"), "ID_Listadosyconsultas"),
        h("ID_Solicitudesinferioresa5ha", QStringLiteral("Solicitudes inferiores a 5 ha"), "ID_Listadosyconsultas"),

        h("ID_Incidencias", QStringLiteral("&Incidencias"), "", false, kTooltipIncidencias),
        h("ID_FichasDeIncidencias", QStringLiteral("&Fichas"), "ID_Incidencias"),
        h("ID_ImportarDiagnostico", QStringLiteral("Importar &diagnóstico"), "ID_Incidencias", true),
        h("ID_EliminarDiagnostico", QStringLiteral("&Eliminar diagnóstico"), "ID_Incidencias"),
        h("ID_TrocearFichero", QStringLiteral("&Trocear fichero de diagnóstico"), "ID_Incidencias"),
        h("ID_ConsultaDiagnostico", QStringLiteral("&Consulta ficheros de diagnóstico"), "ID_Incidencias"),
        h("ID_Conversion", QStringLiteral("&Conversión"), "ID_Incidencias", true),
        h("ID_RemesarIncidencias", QStringLiteral("&Remesar"), "ID_Incidencias", true),
        h("ID_ImportarFichas", QStringLiteral("&Importar fichas"), "ID_Incidencias"),
        h("ID_ImportarFechaIncidencias", QStringLiteral("Importar &fecha de registro"), "ID_Incidencias"),

        h("ID_PuestosGrabación", QStringLiteral("&Puestos Grabación")),
        h("ID_MantenimientoPuestos", QStringLiteral("&Mantenimiento"), "ID_PuestosGrabación"),
        h("ID_Importarporpuesto", QStringLiteral("&Importar por puesto"), "ID_PuestosGrabación", true),
        h("ID_Importarporsolicitud", QStringLiteral("Importar por solicitud"), "ID_PuestosGrabación"),

        h("ID_Ayuda", QStringLiteral("&Ayuda")),
        h("ID_Contenido", QStringLiteral("&Contenido"), "ID_Ayuda"),
        h("ID_Acercade...", QStringLiteral("&Acerca de ..."), "ID_Ayuda", true),

        h("ID_MenuSalir", QStringLiteral("Sa&lir")),
        h("ID_Salir", QStringLiteral("&Salir"), "ID_MenuSalir"),
    };
    return list;
}

// These tools have no place in the menu tree. They are kept apart so that code walking
// herramientas() does not meet them, while busca still finds them for the toolbar.
const QList<Herramienta>& soloBarra()
{
    static const QList<Herramienta> list{
        h("ID_RemesaEspecial", QStringLiteral("Remesa &solicitudes &incompletas")),
        h("ID_CertificadoDeEnvioFicha", QStringLiteral("CertificadoDeEnvioFicha"), "", false,
          QStringLiteral("Certificado de envio de ficha")),
        h("ID_CertificadoPresentacionFicha", QStringLiteral("CertificadoPresentacionFicha"), "", false,
          QStringLiteral("Certificado de presentacion de ficha")),
    };
    return list;
}

// The toolbar from first to last, by id. The empty strings divide the groups and are not ids:
// busca returns nullptr for them, so a caller must test for an empty entry before using the tool.
// The other entries name tools of either list.
const QStringList& barra()
{
    static const QStringList list{
        QStringLiteral("ID_MantenimientoSolicitantes"),
        QStringLiteral("ID_MantenimientoSolicitudes"),
        QString(),
        QStringLiteral("ID_Imprimir"),
        QStringLiteral("ID_ImprimirCertificadoPresentacion"),
        QString(),
        QStringLiteral("ID_RemesarDeclaraciones"),
        QStringLiteral("ID_RemesaEspecial"),
        QStringLiteral("ID_Certificadoenvio"),
        QString(),
        QStringLiteral("ID_CertificadoDeEnvioFicha"),
        QStringLiteral("ID_CertificadoPresentacionFicha"),
        QString(),
        QStringLiteral("ID_HacerCopiadeSeguridad"),
        QString(),
        QStringLiteral("ID_Contenido"),
        QStringLiteral("ID_Salir"),
    };
    return list;
}

// Gives nullptr for an unknown id. The tool belongs to the static tables and must not be deleted.
const Herramienta* busca(const QString& id) { return porId().value(id, nullptr); }

// Turns a caption with access-key marks into plain text: "Sa&lir" becomes "Salir". A doubled mark
// stands for a real ampersand, so "A && B" becomes "A & B".
QString sinAcceso(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // The increment steps over the second "&" of a pair, which would otherwise be read as
            // a new mark. A single "&" at the very end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool esMenu(const QString& id)
{
    // The set is collected once from the padre names, so a tool becomes a menu simply by being
    // named as a parent. "ID_MenuSalir" is one because "ID_Salir" names it; "ID_Salir" itself is
    // not.
    static const QSet<QString> menus = [] {
        QSet<QString> out;
        for (const Herramienta& t : herramientas())
            if (!t.padre.isEmpty()) out.insert(t.padre);
        return out;
    }();
    return menus.contains(id);
}

bool sinComando(const QString& id)
{
    // Tools of the toolbar component that were never given a command.
    static const QSet<QString> sin{
        QStringLiteral("ID_Estadisticas"),        QStringLiteral("ID_Mostrarestadisticasalinicio"),
        QStringLiteral("ID_ConsultaCatastro"),    QStringLiteral("ID_Citricos"),
        QStringLiteral("ID_SolicitudesAMBSinDG"), QStringLiteral("ID_Tool1")};
    // A menu only opens its children, so it counts as having no command without being listed
    // above. Of the listed ids, "ID_Citricos" is the one that the menu table contains.
    return esMenu(id) || sin.contains(id);
}

// Naming a menu here is enough to hide all that hangs below it, because visible also tests the
// parents. Single tools are listed where the rest of their menu stays: "ID_Bancos" goes while
// "ID_Comarcas" remains.
const QStringList& ocultasEntidadRestringida()
{
    static const QStringList list{
        QStringLiteral("ID_Solicitudes"),
        QStringLiteral("ID_Incidencias"),
        QStringLiteral("ID_MantenimientoSolicitantes"),
        QStringLiteral("ID_Bancos"),
        QStringLiteral("ID_Importes"),
        QStringLiteral("ID_CopiaAbierta"),
        QStringLiteral("ID_ControlesGlobales"),
        QStringLiteral("ID_Otrasutilidades"),
        QStringLiteral("ID_Listadosyconsultas"),
    };
    return list;
}

// Climbs from the tool to the top level and stops at the first hidden ancestor. For a restricted
// entity "ID_RemesarDeclaraciones" passes its own test and that of "ID_Remesar", then fails at
// "ID_Solicitudes". The climb never looks downwards, so "ID_Solicitantes" stays visible although
// its only child is hidden. An id that is not in the index counts as visible. The loop ends only
// because no tool is its own ancestor, a rule that new entries must keep.
bool visible(const QString& id, bool entidadRestringida)
{
    for (const Herramienta* t = busca(id); t; t = t->padre.isEmpty() ? nullptr : busca(t->padre)) {
        if (entidadRestringida && ocultasEntidadRestringida().contains(t->id)) return false;
    }
    return true;
}

// Compares ids directly without consulting the tables, so an unknown id simply gives false. The
// three error checks are also in abreSigpac, whereas "ID_ActualizarCalculoImportes" and
// "ID_ImportarDiagnostico" appear only here.
bool preguntaProcesoLargo(const QString& id)
{
    return id == QLatin1String("ID_Error204") || id == QLatin1String("ID_Error310") ||
           id == QLatin1String("ID_Error313") || id == QLatin1String("ID_ActualizarCalculoImportes") ||
           id == QLatin1String("ID_ImportarDiagnostico");
}

// Independent of preguntaProcesoLargo: an id may satisfy both, as "ID_Error204" does, or this one
// alone, as kMantenimientoSolicitantes does if it holds none of the ids compared there.
bool abreSigpac(const QString& id)
{
    return id == kMantenimientoSolicitantes || id == QLatin1String("ID_Error204") ||
           id == QLatin1String("ID_Error310") || id == QLatin1String("ID_Error313");
}

}  // namespace MenuPrincipal
