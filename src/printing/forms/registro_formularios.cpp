/*
 * Maps a report name to a function that builds that form, so the print run can create forms
 * without knowing their classes. registro() holds the table, NombresFormularios lists its names
 * and CreaFormulario searches it. A new form needs its include and one line in the table.
 */
#include "printing/forms/registro_formularios.h"

#include <vector>

#include "printing/forms/rptalegacion.h"
#include "printing/forms/rptanexo1.h"
#include "printing/forms/rptayudas.h"
#include "printing/forms/rptcascara.h"
#include "printing/forms/rptcer.h"
#include "printing/forms/rptcom.h"
#include "printing/forms/rptcertiban.h"
#include "printing/forms/rptcompromiso.h"
#include "printing/forms/rptderechos.h"
#include "printing/forms/rptdg.h"
#include "printing/forms/rptdoc.h"
#include "printing/forms/rptdgrev.h"
#include "printing/forms/rpterrores.h"
#include "printing/forms/rptfor.h"
#include "printing/forms/rptlistado.h"
#include "printing/forms/rptpac.h"
#include "printing/forms/rptpgr.h"
#include "printing/forms/rptprimas.h"
#include "printing/forms/rptrem.h"
#include "printing/forms/rptsub.h"

namespace Impresion {

namespace {

// Gives the table a plain function for a form class: the class must derive from FormularioOficial
// and have a constructor that takes the data object alone. The form keeps a reference to datos, so
// datos must outlive it.
template <typename Formulario>
std::unique_ptr<FormularioOficial> nuevo(cClaseDatosADO& datos)
{
    return std::make_unique<Formulario>(datos);
}

// One line per form report.
const std::vector<std::pair<QString, CreadorFormulario>>& registro()
{
    // Built on the first call and then kept, so code that runs while other static objects start up
    // can't find it empty.
    static const std::vector<std::pair<QString, CreadorFormulario>> formularios = {
        {QStringLiteral("rptDG"), nuevo<rptDG>},
        {QStringLiteral("rptDGRev"), nuevo<rptDGRev>},
        {QStringLiteral("rptDerechos"), nuevo<rptDerechos>},
        {QStringLiteral("rptCom"), nuevo<rptCom>},
        {QStringLiteral("rptDOC"), nuevo<rptDOC>},
        {QStringLiteral("rptDOCRev"), nuevo<rptDOCRev>},
        {QStringLiteral("rptLCBanco"), nuevo<rptLCBanco>},
        {QStringLiteral("rptLCNoBanco"), nuevo<rptLCNoBanco>},
        {QStringLiteral("rptDERDE"), nuevo<rptDERDE>},
        {QStringLiteral("rptPAC"), nuevo<rptPAC>},
        {QStringLiteral("rptErrores"), nuevo<rptErrores>},
        {QStringLiteral("rptCER"), nuevo<rptCER>},
        {QStringLiteral("rptREM"), nuevo<rptREM>},
        {QStringLiteral("rptCascara"), nuevo<rptCascara>},
        {QStringLiteral("rptFOR2080"), nuevo<rptFOR2080>},
        {QStringLiteral("rptFOR1257"), nuevo<rptFOR1257>},
        {QStringLiteral("rptCertiban"), nuevo<rptCertiban>},
        {QStringLiteral("rptCompromiso"), nuevo<rptCompromiso>},
        {QStringLiteral("rptAnexo1"), nuevo<rptAnexo1>},
        {QStringLiteral("rptPGR"), nuevo<rptPGR>},
        {QStringLiteral("rptPGRRev"), nuevo<rptPGRRev>},
        {QStringLiteral("rptSUB"), nuevo<rptSUB>},
        {QStringLiteral("rptSUBFOR"), nuevo<rptSUBFOR>},
        {QStringLiteral("rptVN"), nuevo<rptVN>},
        {QStringLiteral("rptLAC"), nuevo<rptLAC>},
        {QStringLiteral("rptOVICAP"), nuevo<rptOVICAP>},
        {QStringLiteral("rptGAN1698"), nuevo<rptGAN1698>},
        {QStringLiteral("rptICR"), nuevo<rptICR>},
        {QStringLiteral("rptAUT"), nuevo<rptAUT>},
        {QStringLiteral("rptRAS"), nuevo<rptRAS>},
        {QStringLiteral("rptMODPAC"), nuevo<rptMODPAC>},
        {QStringLiteral("rptModCAS"), nuevo<rptModCAS>},
        {QStringLiteral("rptAlegaGeneral"), nuevo<rptAlegaGeneral>},
        {QStringLiteral("rptAlegaDOC"), nuevo<rptAlegaDOC>},
    };
    return formularios;
}

}  // namespace

QStringList NombresFormularios()
{
    // The order is the table's, so moving a line there changes the order callers get.
    QStringList nombres;
    for (const auto& f : registro()) nombres << f.first;
    return nombres;
}

std::unique_ptr<FormularioOficial> CreaFormulario(const QString& nombre, cClaseDatosADO& datos)
{
    // A linear search without regard to case: "RPTMODCAS" finds rptModCAS. The first match wins,
    // so two names that differ in case alone would leave the second one out of reach.
    for (const auto& f : registro())
        if (f.first.compare(nombre, Qt::CaseInsensitive) == 0) return f.second(datos);
    // An unknown name is no error here; the caller must test the pointer before use.
    return nullptr;
}

}  // namespace Impresion
