/*
 * Lays out a one-page mandate between an applicant and an entity, and fills it from three small
 * reads. disponer places named controls from top to bottom, and rellena later puts values into
 * those same names, so a control renamed in one must be renamed in the other. Between them stands
 * leeDatos, which stores the row sets and the esCif_ flag. rellena reads nothing itself and
 * depends on leeDatos having run.
 */
#include "printing/forms/rptanexo1.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"

namespace Impresion {

const QString rptAnexo1::kEncargo = QStringLiteral(
    "El solicitante, o su representante legal, encarga a la entidad reconocida que figura a continuación la "
    "presentación ante la Consejería de su solicitud única y de la documentación que la acompaña.");

rptAnexo1::rptAnexo1(cClaseDatosADO& datos) : AnexoSolicitante(QStringLiteral("rptAnexo1"), datos, true)
{
    title = QStringLiteral("Anexo I");
}

void rptAnexo1::disponer(ReportSection& s)
{
    double y = titulo(s, QStringLiteral("lblTitulo"), 400, QStringLiteral("ANEXO I"), 14) - 500;
    y = titulo(s, QStringLiteral("lblSubtitulo"), y, QStringLiteral("ENCARGO DE LA GESTIÓN"), 12);
    // Both helpers hold y by reference and move it down, so the order of the calls below is the
    // order on the page.
    const auto bloque = [&](const char* nombre, const char* texto) {
        y = banda(s, QLatin1String(nombre), y, QString::fromUtf8(texto));
    };
    const auto linea = [&](const char* nombre, const char* rotulo) {
        y = dato(s, QLatin1String(nombre), y, QString::fromUtf8(rotulo), 2600);
    };
    bloque("lblPersonaFisica", "PERSONA FÍSICA");
    linea("txtNomSol", "D./Dña.:");
    linea("txtDniSol", "NIF");
    y += 150;
    // Both applicant blocks are laid out whatever the applicant is; rellena fills one, and the
    // other stays as blank lines.
    bloque("lblPersonaJuridica", "ENTIDAD/PERSONA JURÍDICA");
    linea("txtNomSol2", "D./Dña.:");
    linea("txtDniSol2", "N.I.F.");
    linea("txtNomRL", "Representación legal");
    linea("txtDniRL", "N.I.F.");
    y = parrafo(s, QStringLiteral("lblEncargo"), y + 100, kEncargo, 650);
    bloque("lblEntidadReconocida", "ENTIDAD RECONOCIDA");
    linea("txtNomEnt", "Entidad");
    linea("txtCifEnt", "N.I.F.");
    linea("txtRepNomEnt", "Representante");
    linea("txtRepDniEnt", "N.I.F.");
    // The stipulations print their numerals with the names they carry.
    y += 250;
    // The numeral takes 600 and two columns share the rest. With ancho() at 10600, mitad is 5000:
    // the fields start at 600 and 5800, are 4800 wide, and the second ends at 10600, the right
    // edge.
    const double mitad = (ancho() - 600) / 2;
    const struct {
        const char* numeral;
        const char* interesado;
        const char* entidad;
    } estipulaciones[] = {{"I.", "txtSolRep", "txtNomEnt2"}, {"II.", "txtSolRep2", "txtRepNomEnt2"}};
    for (const auto& e : estipulaciones) {
        // "txtSolRep" has nine characters, so mid(9) leaves nothing for the first row and "2" for
        // the second: the labels become lblEstipulacion and lblEstipulacion2.
        etiqueta(s, QStringLiteral("lblEstipulacion") + QLatin1String(e.interesado).mid(9), 0, y, 600, kLinea,
                 QLatin1String(e.numeral), 10, true);
        for (int i = 0; i < 2; ++i) {
            const QString nombre = QLatin1String(i == 0 ? e.interesado : e.entidad);
            const double x = 600 + i * (mitad + 200);
            s.addField(nombre, x, y, mitad - 200, kLinea).font(QStringLiteral("Arial"), 10);
            s.addLine(nombre + QStringLiteral("_linea"), x, y + kLinea, x + mitad - 200, y + kLinea).framed(8);
        }
        y += kLinea + 250;
    }
    y = lineaFecha(s, y + 400, false) + 150;
    const double anchoFirma = 4200;
    const struct {
        const char* nombre;
        const char* texto;
    } firmas[] = {{"lblInteresado", "EL INTERESADO"}, {"lblLaEntidad", "LA ENTIDAD"}};
    for (int i = 0; i < 2; ++i) {
        // The boxes sit 300 in from either edge: with ancho() at 10600 the second starts at 6100
        // and ends at 10300.
        const double x = i == 0 ? 300 : ancho() - 300 - anchoFirma;
        etiqueta(s, QLatin1String(firmas[i].nombre), x, y, anchoFirma, kLinea, QLatin1String(firmas[i].texto), 10, true)
            .aligned(Align::Center, VAlign::Middle);
        s.addShape(QLatin1String(firmas[i].nombre) + QStringLiteral("_firma"), x, y + kLinea + 60, anchoFirma, 1100)
            .framed(10);
    }
}

void rptAnexo1::leeDatos()
{
    // Reset first, so that a check that leaves the flag alone counts the applicant as a natural
    // person. The flag is all that is kept of the call.
    esCif_ = false;
    Funciones::CompruebaCifNif(LetCifNif, esCif_, true, true, nullptr);
    // A read that fails leaves its part of the page empty.
    Error sol, ent, nen;
    solicitante_ = ReportRows::fromList(datos().LeerLista(
        QStringLiteral("SELECT FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2, FSOLNOMCON, FSOLAP1CON, FSOLAP2CON, FSOLNIFCON "
                       "FROM D00SOL WHERE FSOLCIFNIF=?"),
        {LetCifNif}, sol));
    // Must be read before numeroEntidad_, whose key is cut from FENTCODIGO. mid counts from 0, so
    // a code 1234567 gives "45".
    entidad_ = ReportRows::fromList(datos().LeerLista(
        QStringLiteral("SELECT FENTCODIGO, FENTRESPON, FENTNIFRES FROM M00ENT WHERE FENTCODIGO <> '0' ORDER BY Id"),
        ent));
    // The entity number: characters 4 and 5 of the entity code.
    numeroEntidad_ = ReportRows::fromList(
        datos().LeerLista(QStringLiteral("SELECT FNENNOMBRE, FNENCIF FROM M00NEN WHERE FNENCODIGO=?"),
                          {texto(entidad_, "FENTCODIGO").mid(3, 2)}, nen));
}

Error rptAnexo1::rellena()
{
    const ReportRows& s = solicitante_;
    // The parts are joined with fixed spaces, so an empty surname still leaves its space in the
    // text.
    const QString nombre =
        texto(s, "FSOLNOMBRE") + QLatin1Char(' ') + texto(s, "FSOLAPELL1") + QLatin1Char(' ') + texto(s, "FSOLAPELL2");
    const QString representante =
        texto(s, "FSOLNOMCON") + QLatin1Char(' ') + texto(s, "FSOLAP1CON") + QLatin1Char(' ') + texto(s, "FSOLAP2CON");
    const QString nombreEntidad = texto(numeroEntidad_, "FNENNOMBRE");
    const QString responsable = texto(entidad_, "FENTRESPON");
    pon(QStringLiteral("txtNomEnt"), nombreEntidad);
    pon(QStringLiteral("txtCifEnt"), texto(numeroEntidad_, "FNENCIF"));
    pon(QStringLiteral("txtRepNomEnt"), responsable);
    pon(QStringLiteral("txtRepDniEnt"), texto(entidad_, "FENTNIFRES"));
    // For a company, the name columns hold the company and the second set of columns its
    // representative.
    if (esCif_) {
        pon(QStringLiteral("txtNomSol2"), nombre);
        pon(QStringLiteral("txtDniSol2"), LetCifNif);
        pon(QStringLiteral("txtNomRL"), representante);
        pon(QStringLiteral("txtDniRL"), texto(s, "FSOLNIFCON"));
    } else {
        pon(QStringLiteral("txtNomSol"), nombre);
        pon(QStringLiteral("txtDniSol"), LetCifNif);
    }
    // The stipulations name whoever acts: the representative for a company, otherwise the
    // applicant in person.
    pon(QStringLiteral("txtSolRep"), esCif_ ? representante : nombre);
    pon(QStringLiteral("txtSolRep2"), esCif_ ? representante : nombre);
    pon(QStringLiteral("txtNomEnt2"), nombreEntidad);
    pon(QStringLiteral("txtRepNomEnt2"), responsable);
    return {};
}

}  // namespace Impresion
