// The four detail grids of the applicant window and their frames: loading, refreshing in place, showing a row,
// preparing a new record, the SIGPAC data of an enclosure, the ear-tag copy key and the look-ups.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "applicants/comprobaciones_solicitante.h"
#include "applicants/crotales.h"
#include "applicants/derechos.h"
#include "applicants/estado_edicion.h"
#include "applicants/explotaciones.h"
#include "applicants/recintos.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "shell/ui/cargas.h"
#include "shell/ui/codigos.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"

using namespace Solicitantes;

namespace {

// SIGPAC boxes that receive a value are drawn highlighted.
void resalta(QLineEdit* campo, bool on)
{
    // An empty style sheet gives the box back its normal look, so the same call also removes the
    // highlight.
    campo->setStyleSheet(on ? QStringLiteral("background-color: #fff3c4; color: #1a3a8a;") : QString());
}

// Sets value and highlight together, so they cannot disagree: 0 shows plain, 3.25 shows
// highlighted. limpiaSigpac passes 0 to clear both.
void ponValor(DecimalField* campo, double v)
{
    campo->setValue(v);
    resalta(campo, v != 0);
}

void ponValor(IntegerField* campo, qlonglong v)
{
    campo->setValue(v);
    resalta(campo, v != 0);
}

}  // namespace

// ---- loading and refreshing the grids

Pestana frmSolicitantes::pestanaDe(const DataGrid* grid) const
{
    // Whatever is not one of the first three grids is taken for the entitlements, so the
    // applicants' list must not be passed. The result also serves as index into filaAnterior_.
    return grid == jgrRecintos        ? kRecintos
           : grid == jgrExplotaciones ? kExplotaciones
           : grid == jgrCrotales      ? kCrotales
                                      : kDerechosRPU;
}

void frmSolicitantes::muestraCuenta(DataGrid* grid)
{
    // The name is taken from the fields of the data tab, so the status bar follows what is shown
    // there, including edits not yet saved.
    const DatosSolicitante d = leeDetalles();
    Funciones::MuestraMensajeBarraEstado(
        stbSolicitantes,
        TextoCuenta(NombreSolicitante(d.nombre, d.apellido1, d.apellido2), grid->rowCount(), pestanaDe(grid)));
}

void frmSolicitantes::actualizaMarcoDetalle(DataGrid* grid)
{
    // Without rows there is nothing to edit, so the frame beside the grid is closed. Has to be
    // called after any change in the number of rows, as cargaDetalle and refrescaDetalle do.
    const bool hay = grid->rowCount() > 0;
    if (grid == jgrRecintos) vseDetallesParcelas->setEnabled(hay);
    if (grid == jgrExplotaciones) {
        vseDetallesExplotaciones->setEnabled(hay);
        cmdAutonomico->setEnabled(hay);
    }
    if (grid == jgrCrotales) vseDetallesCrotales->setEnabled(hay);
    if (grid == jgrDerechos) vseDetallesDerechos->setEnabled(hay);
}

// Common loader of the four detail grids: runs the named query for the current applicant, selects
// the first data row and brings the remembered row and the frame into line. It does not paint the
// frame's fields, which is left to the caller.
void frmSolicitantes::cargaDetalle(DataGrid* grid, const QString& consulta, Funciones::RowArray& array, bool mensaje)
{
    // The query takes the applicant from this parameter, so it has to be set before the load.
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), cifNifActual());
    QString nombre = consulta;
    int filas = 0, columnas = 0;
    // While this is up filaDetalleCambiada returns at once; otherwise filling the grid and
    // selecting a row could bring up the question about unsaved changes.
    bRefrescando_ = true;
    if (Funciones::CargaDatosGridEx(grid, nombre, filas, columnas, array, datos_, *prompter_)) {
        // Column 4 is scaled once per load: a stored 0.5 becomes 50. The test on filas keeps the
        // column from being read when the query gave no rows.
        if (grid == jgrDerechos && filas > 0) {
            // The participation is held as the percentage the grid shows.
            for (QVariant& v : array[4]) v = Values::asNumber(v) * 100.0;
            // The grid was filled before the scaling, so it has to be given the changed array
            // again.
            grid->setRows(array, filas);
        }
    }
    // An empty grid gives an invalid index, and then no row is selected.
    const QModelIndex primera = grid->model()->firstDataIndex();
    if (primera.isValid()) grid->setCurrentRow(grid->model()->dataRow(primera));
    bRefrescando_ = false;
    // The handler that normally records the row was held back, so it is recorded here. A stale
    // number would make the next move look like a change from the wrong row.
    filaAnterior_[pestanaDe(grid)] = grid->currentRow();
    actualizaMarcoDetalle(grid);
    if (mensaje) muestraCuenta(grid);
}

void frmSolicitantes::CargaJgrRecintos(bool mensaje)
{
    cargaDetalle(jgrRecintos, QStringLiteral("[Mantenimiento de Recintos SIGPAC]"), aRecintos_, mensaje);
}

void frmSolicitantes::CargaJgrExplotaciones(bool mensaje)
{
    cargaDetalle(jgrExplotaciones, QStringLiteral("[Mantenimiento de Explotaciones]"), aExplotaciones_, mensaje);
}

void frmSolicitantes::CargaJgrCrotales(bool mensaje)
{
    cargaDetalle(jgrCrotales, QStringLiteral("[Mantenimiento de Crotales]"), aCrotales_, mensaje);
}

void frmSolicitantes::CargaJgrDerechos(bool mensaje)
{
    cargaDetalle(jgrDerechos, QStringLiteral("[Mantenimiento de Derechos]"), aDerechos_, mensaje);
}

// Brings a grid up to date after a save or a deletion without querying again. The flags are tried
// in the order alta, baja, cambio and the first one set wins; with none set the grid is reloaded.
// fila is used only when adding or changing.
void frmSolicitantes::refrescaDetalle(DataGrid* grid, bool alta, bool baja, bool cambio, const QVariantList& fila)
{
    const CursorEspera espera;
    GridModel* m = grid->model();
    const int actual = grid->currentRow();
    bRefrescando_ = true;
    if (alta) {
        m->appendRow(fila);
        grid->setCurrentRow(m->dataRowCount() - 1);
    } else if (baja) {
        if (actual >= 0) m->removeDataRow(actual);
        // The row that followed the deleted one takes its number, so the selection stays put
        // unless the last was deleted. With 5 rows, deleting row 2 gives min(2, 3) = 2; deleting
        // row 4 gives min(4, 3) = 3.
        if (m->dataRowCount() > 0) grid->setCurrentRow(std::min(actual, m->dataRowCount() - 1));
    } else if (cambio) {
        if (actual >= 0) {
            m->updateRow(actual, fila);
            grid->setCurrentRow(actual);
        }
    }
    // Lowered before the reload below, since cargaDetalle raises and lowers the flag itself.
    bRefrescando_ = false;
    if (!alta && !baja && !cambio) {
        if (grid == jgrRecintos) CargaJgrRecintos(false);
        if (grid == jgrExplotaciones) CargaJgrExplotaciones(false);
        if (grid == jgrCrotales) CargaJgrCrotales(false);
        if (grid == jgrDerechos) CargaJgrDerechos(false);
        Funciones::ConfiguraJanusGridEx(grid, false);
    }
    // The selection changed with the handler held back, so the remembered row is set by hand. The
    // statement after it copies the model's rows into the grid's own array, keeping both with the
    // same content.
    filaAnterior_[pestanaDe(grid)] = grid->currentRow();
    (grid == jgrRecintos        ? aRecintos_
     : grid == jgrExplotaciones ? aExplotaciones_
     : grid == jgrCrotales      ? aCrotales_
                                : aDerechos_) = m->rows();
    actualizaMarcoDetalle(grid);
}

// Builds the grid row from the fields on screen, so it must run while they still hold the record
// just saved. For a deletion or a reload no row is needed and fila stays empty.
void frmSolicitantes::RefrescaParcelas(bool alta, bool baja, bool cambio)
{
    QVariantList fila;
    if (alta || cambio) {
        Error e;
        const Recinto r = leeRecinto();
        // A new row carries order 0 until the grid is loaded again; a changed one keeps the order
        // in its cell.
        const qint64 orden = alta ? 0 : Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Orden")));
        fila = FilaRecinto(r, orden, lblMunNombreParcela->text(), lblPrvNombreParcela->text(),
                           ComarcaCatastral(datos_, r.provincia, r.municipio, e));
        // On an error the method leaves before touching the grid, so no half-built row gets in.
        if (e) return reporta(e, QStringLiteral("RefrescaParcelas"));
    }
    refrescaDetalle(jgrRecintos, alta, baja, cambio, fila);
}

void frmSolicitantes::RefrescaExplotaciones(bool alta, bool baja, bool cambio)
{
    QVariantList fila;
    if (alta || cambio) {
        Error e;
        const Explotacion x = leeExplotacion();
        // The order comes from the form, where PintaDatosExplotaciones left it. The district is
        // looked up by INE code here, while enclosures use the cadastral one; the two searches are
        // not interchangeable.
        fila = FilaExplotacion(x, x.orden, lblMunNombreExplotacion->text(), lblPrvNombreExplotacion->text(),
                               ComarcaINE(datos_, x.provincia, x.municipio, e));
        if (e) return reporta(e, QStringLiteral("RefrescaExplotaciones"));
    }
    refrescaDetalle(jgrExplotaciones, alta, baja, cambio, fila);
}

void frmSolicitantes::RefrescaCrotales(bool alta, bool baja, bool cambio)
{
    QVariantList fila;
    if (alta || cambio) {
        Error e;
        const Crotal c = leeCrotal();
        fila = FilaCrotal(datos_, Values::asNumber(Funciones::ValorCelda(jgrCrotales, QStringLiteral("Orden"))), c, e);
        if (e) return reporta(e, QStringLiteral("RefrescaCrotales"));
        // The TORVEL cell keeps what it had.
        fila[4] = cambio ? jgrCrotales->model()->value(jgrCrotales->currentRow(), 4) : QVariant(0);
    }
    refrescaDetalle(jgrCrotales, alta, baja, cambio, fila);
}

void frmSolicitantes::Refrescaderechos(bool alta, bool baja, bool cambio)
{
    QVariantList fila;
    // The row is made from the form and the community's label, with no query, so there is no error
    // exit as in the other three.
    if (alta || cambio) fila = FilaDerecho(leeDerecho(), 0, lblCMANombre->text());
    refrescaDetalle(jgrDerechos, alta, baja, cambio, fila);
}

// ---- a grid's current row changes

void frmSolicitantes::filaDetalleCambiada(DataGrid* grid, int anterior)
{
    // Changes of row made by the window itself, while refreshing a grid or loading the list, are
    // not moves of the user and must neither ask nor repaint.
    if (bRefrescando_ || bCargandoLista_) return;
    const int p = grid == jgrRecintos        ? kRecintos
                  : grid == jgrExplotaciones ? kExplotaciones
                  : grid == jgrCrotales      ? kCrotales
                                             : kDerechosRPU;
    const int actual = grid->currentRow();
    if (bModificado_ && actual != anterior) {
        // Raised around the question because putting the selection back below changes the row
        // again and would enter this method a second time.
        bRefrescando_ = true;
        const bool salir = Funciones::ConfirmaSalirSinGuardar(*prompter_);
        if (!salir) {
            // The user stays: the old row is selected again and the fields are not repainted, so
            // the edits survive. filaAnterior_ is left alone, as it already holds that row. With
            // anterior at -1 there is no row to go back to.
            if (anterior >= 0) grid->setCurrentRow(anterior);
            bRefrescando_ = false;
            QWidget* primero = p == kRecintos        ? static_cast<QWidget*>(txtPCACodPrv)
                               : p == kExplotaciones ? static_cast<QWidget*>(txtExpCodExp)
                               : p == kCrotales      ? static_cast<QWidget*>(txtCroNumIde)
                                                     : static_cast<QWidget*>(txtDerID);
            if (p == kDerechosRPU) vstSolicitantes->setCurrentIndex(kDerechosRPU);
            primero->setFocus();
            return;
        }
        bRefrescando_ = false;
        // The user has given up the edits, so the editing state is closed before the new row is
        // shown.
        EstadoEdicion(kGuardado);
    }
    filaAnterior_[p] = actual;
    // Repaints only for a real move to an existing row: from 3 to 3 does nothing, from 3 to 4
    // paints row 4.
    if (actual != anterior && actual >= 0) {
        switch (p) {
        case kRecintos: PintaDatosParcelas(); break;
        case kExplotaciones: PintaDatosExplotaciones(); break;
        case kCrotales:
            PintaDatosCrotales();
            // Has to follow the painting, because it copies the values from the controls and not
            // from the grid.
            GuardaUltimoCrotal();
            break;
        default: PintaDatosDerechos(); break;
        }
    } else if (actual < 0 && anterior < 0) {
        // No row before and none now means the grid is empty. The codes are cleared and then
        // checked, so the names beside them do not stay from an earlier record.
        if (p == kRecintos) {
            txtPCACodPrv->clear();
            txtPCACodMun->clear();
            compruebaCodigo(txtPCACodPrv);
            compruebaCodigo(txtPCACodMun);
        } else if (p == kExplotaciones) {
            txtExpCodPrv->clear();
            txtExpCodMun->clear();
            compruebaCodigo(txtExpCodPrv);
            compruebaCodigo(txtExpCodMun);
        }
        if (p != kDerechosRPU) bModificado_ = false;
    }
}

// Serves both to check a code and, after a field is filled by program, to bring what depends on it
// up to date. Most callers ignore the result; abreLookUp needs it to stop when the province is not
// valid.
bool frmSolicitantes::compruebaCodigo(QLineEdit* campo)
{
    return Funciones::CompruebaCodigo(this, campo, datos_, *prompter_);
}

// ---- enclosures

Recinto frmSolicitantes::leeRecinto() const
{
    // The first fields are the declaration itself; the tree counts and the use code come from the
    // SIGPAC boxes, which CargaJgrCDROM fills. Called after limpiaSigpac, this gives 0 trees and
    // an empty use code.
    Recinto r;
    r.provincia = txtPCACodPrv->text();
    r.municipio = txtPCACodMun->text();
    r.poligono = static_cast<int>(fplPCAPoligo->value());
    r.parcela = fplPCAParce->value();
    r.recinto = static_cast<int>(fplPCARecint->value());
    r.superficie = fpdPCASupTot->value();
    r.cap = fpdPCACAP->value();
    r.coeficienteRevision = fpdPCAAutoev->value();
    r.alegacion = chkPCAAleSig->isChecked();
    r.almendros = static_cast<int>(txtSIGNumAlm->value());
    r.pistachos = static_cast<int>(txtSIGNumPis->value());
    r.algarrobos = static_cast<int>(txtSIGNumAlg->value());
    r.avellanos = static_cast<int>(txtSIGNumAve->value());
    r.nogales = static_cast<int>(txtSIGNumNog->value());
    r.castanos = static_cast<int>(txtSIGNumCas->value());
    r.naranjo = txtSupAdmNar->value();
    r.mandarino = txtSupAdmMan->value();
    r.limonero = txtSupAdmLim->value();
    r.pomelo = txtSupAdmPom->value();
    r.codigoUso = lblSigCodUso->text();
    return r;
}

// Shows the current enclosure in three steps that depend on each other: the fields from the grid,
// then the SIGPAC data for those fields, then the coefficients, which need both.
void frmSolicitantes::PintaDatosParcelas()
{
    bPintando_ = true;
    bModificado_ = true;
    txtPCACodPrv->setText(Values::asText(Funciones::ValorCelda(jgrRecintos, QStringLiteral("FPCACODPRV"))));
    compruebaCodigo(txtPCACodPrv);
    txtPCACodMun->setText(Values::asText(Funciones::ValorCelda(jgrRecintos, QStringLiteral("FPCACODMUN"))));
    compruebaCodigo(txtPCACodMun);
    fplPCAPoligo->setValue(
        static_cast<qlonglong>(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Polígono")))));
    fplPCAParce->setValue(
        static_cast<qlonglong>(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Parcela")))));
    fplPCARecint->setValue(
        static_cast<qlonglong>(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Recinto")))));
    fpdPCASupTot->setValue(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Sup Total"))));
    fpdPCACAP->setValue(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("ElePas"))));
    fpdPCAAutoev->setValue(Values::asNumber(Funciones::ValorCelda(jgrRecintos, QStringLiteral("Autoev"))));
    chkPCAAleSig->setChecked(Values::asFlag(Funciones::ValorCelda(jgrRecintos, QStringLiteral("AleSig"))));
    // The place of the last enclosure shown becomes the starting place of the next new one;
    // NuevoRecinto reads these two.
    provinciaDefecto_ = txtPCACodPrv->text();
    municipioDefecto_ = txtPCACodMun->text();
    // Must be lowered before CargaJgrCDROM, which returns at once while painting is in progress.
    bPintando_ = false;
    CargaJgrCDROM();
    // Comes after the SIGPAC read, since the rule uses the use code and the coefficient that read
    // has just placed, and the allegation box it may have changed.
    aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Mostrar));
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    // Lowered last, so that nothing done while showing the row is left counting as an edit.
    bModificado_ = false;
}

// Puts the SIGPAC boxes at 0 and takes away their highlight. The declared fields of the enclosure
// are not touched.
void frmSolicitantes::limpiaSigpac()
{
    for (DecimalField* f : {txtSigSupTot, fpdSIGCoeReg, fpdSIGCoePas, fpdSIGSupEle, fpdSIGCAP, fpdSIGAutoev,
                            txtSupAdmNar, txtSupAdmMan, txtSupAdmLim, txtSupAdmPom})
        ponValor(f, 0);
    for (IntegerField* f : {txtSIGNumCas, txtSIGNumAlm, txtSIGNumPis, txtSIGNumAlg, txtSIGNumAve, txtSIGNumNog})
        ponValor(f, 0);
    lblSigCodUso->clear();
    lblUssNomUso->clear();
}

void frmSolicitantes::CargaJgrCDROM()
{
    // Without a SIGPAC source there is nothing to read, and during painting the identifying fields
    // may be half old and half new, which would look up the wrong enclosure.
    if (!sigpac_ || bPintando_) return;
    // Cleared before the search, so that an enclosure that is not found, or an error, does not
    // leave the previous one's figures on screen.
    limpiaSigpac();
    Error e;
    const Recinto r = leeRecinto();
    const DatosSigpac s =
        LeeDatosSigpac(*sigpac_, datos_, r.provincia, r.municipio, r.poligono, r.parcela, r.recinto, e);
    if (e) return reporta(e, QStringLiteral("CargaJgrCDROM"));
    if (!s.encontrado) return;
    // An enclosure found with area 0 leaves the SIGPAC boxes blank, but the steps below still run
    // for it.
    if (s.superficie != 0) {
        ponValor(txtSigSupTot, s.superficie);
        lblSigCodUso->setText(s.codUso);
        lblUssNomUso->setText(s.nombreUso);
        ponValor(txtSIGNumAlm, s.numAlm);
        ponValor(txtSIGNumPis, s.numPis);
        ponValor(txtSIGNumAlg, s.numAlg);
        ponValor(txtSIGNumAve, s.numAve);
        ponValor(txtSIGNumNog, s.numNog);
        ponValor(txtSIGNumCas, s.numCas);
        ponValor(fpdSIGCoeReg, s.coeReg);
        ponValor(fpdSIGSupEle, s.supEle);
        ponValor(fpdSIGCAP, s.cap);
        ponValor(fpdSIGAutoev, s.autoev);
    }
    // Fills the declared area only if there is none: with 0 declared and 3.2 in SIGPAC it becomes
    // 3.2, while a declared 2.5 stays.
    if (fpdPCASupTot->value() == 0) fpdPCASupTot->setValue(s.superficie);
    // The stored allegation replaces the mark painted from the grid. If reading it fails, the box
    // keeps its state.
    const bool alegacion = AlegacionGuardada(datos_, cifNifActual(), r, e);
    if (e) return reporta(e, QStringLiteral("CargaJgrCDROM"));
    chkPCAAleSig->setChecked(alegacion);
}

// Gathers the inputs on screen, lets ReglaCoeficientes decide and writes the outcome back. momento
// carries a MomentoCoeficientes as an int and must be one of its values.
void frmSolicitantes::aplicaCoeficientes(int momento)
{
    const Coeficientes c =
        ReglaCoeficientes(txtPCACodPrv->text(), lblSigCodUso->text(), chkPCAAleSig->isChecked(), fpdPCACAP->value(),
                          fpdPCAAutoev->value(), fpdSIGCAP->value(), static_cast<MomentoCoeficientes>(momento));
    // Writing the boxes counts as painting and not as typing. The earlier value is restored
    // because a caller may itself be painting.
    const bool antes = bPintando_;
    bPintando_ = true;
    if (c.cap != fpdPCACAP->value()) fpdPCACAP->setValue(c.cap);
    if (c.autoev != fpdPCAAutoev->value()) fpdPCAAutoev->setValue(c.autoev);
    fpdPCACAP->setEnabled(c.capHabilitado);
    fpdPCAAutoev->setEnabled(c.autoevHabilitado);
    fpdCAPDeclarado->setValue(c.capDeclarado);
    bPintando_ = antes;
}

void frmSolicitantes::RecuperarRecintos()
{
    Error e;
    // n is 0 when nothing was recovered, and then the form, the grid and the editing state stay as
    // they were. The namespace is needed, as the bare name would find this method.
    const int n = Solicitantes::RecuperarRecintos(datos_, *prompter_, sigpac_.get(), cifNifActual(), leeRecinto(), e);
    if (e) return reporta(e, QStringLiteral("RecuperarRecintos"));
    if (n == 0) return;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    bNuevo_ = false;
    CargaJgrRecintos(false);
    if (jgrRecintos->rowCount() > 0) {
        // This selection is made after cargaDetalle has lowered bRefrescando_, so
        // filaDetalleCambiada is not held back from showing the row.
        jgrRecintos->setCurrentRow(jgrRecintos->rowCount() - 1);
        jgrRecintos->view()->setFocus();
    }
}

void frmSolicitantes::NuevoRecinto()
{
    MarcarModificado();
    bPintando_ = true;
    // A new enclosure starts in the province and municipality of the last one shown, since
    // PintaDatosParcelas keeps them. Both codes are set before either is checked, so the
    // municipality is checked against its own province.
    txtPCACodPrv->setText(provinciaDefecto_);
    txtPCACodMun->setText(municipioDefecto_);
    compruebaCodigo(txtPCACodPrv);
    compruebaCodigo(txtPCACodMun);
    for (QLineEdit* f : std::initializer_list<QLineEdit*>{fplPCAPoligo, fplPCAParce, fplPCARecint, fpdPCASupTot,
                                                          fpdPCACAP, fpdPCAAutoev})
        f->clear();
    chkPCAAleSig->setChecked(false);
    bPintando_ = false;
    // The previous enclosure's use code and coefficient must go before aplicaCoeficientes, which
    // reads them and would apply them to the blank record.
    if (sigpac_) limpiaSigpac();
    aplicaCoeficientes(static_cast<int>(MomentoCoeficientes::Nuevo));
    bNuevo_ = true;
}

// ---- holdings

Explotacion frmSolicitantes::leeExplotacion() const
{
    Explotacion x;
    x.codigo = txtExpCodExp->text();
    x.paraje = txtExpParaje->text();
    x.provincia = txtExpCodPrv->text();
    x.municipio = txtExpCodMun->text();
    x.superficie = fpdExpSuperf->value();
    x.tipo = ObtieneTipoExplotacion(optBOVINO->isChecked(), optOVICAP->isChecked(), optBOVOVICAP->isChecked(),
                                    optOTROS->isChecked());
    // An empty box converts to 0, so a holding being entered, whose order box NuevaExplotacion has
    // cleared, is read with order 0.
    x.orden = txtExpNumord->text().toLongLong();
    return x;
}

void frmSolicitantes::PintaDatosExplotaciones()
{
    txtExpCodAut->setVisible(false);
    bModificado_ = true;
    bPintando_ = true;
    txtExpCodExp->setText(
        Values::asText(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("Código Explotación"))));
    txtExpParaje->setText(Values::asText(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("Finca o paraje"))));
    txtExpCodPrv->setText(Values::asText(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("CodPrv"))));
    compruebaCodigo(txtExpCodPrv);
    txtExpCodMun->setText(Values::asText(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("CodMun"))));
    compruebaCodigo(txtExpCodMun);
    fpdExpSuperf->setValue(Values::asNumber(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("Superficie"))));
    txtExpNumord->setText(Values::asText(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("Orden"))));
    const int tipo =
        static_cast<int>(Values::asNumber(Funciones::ValorCelda(jgrExplotaciones, QStringLiteral("Tipo"))));
    // An exclusive group does not let its checked button be unchecked. With exclusivity off for
    // the loop, a type that matches no button leaves the four blank and does not keep the previous
    // row's choice.
    grpTipoExplotacion->setExclusive(false);
    for (QAbstractButton* b : grpTipoExplotacion->buttons()) b->setChecked(grpTipoExplotacion->id(b) == tipo);
    grpTipoExplotacion->setExclusive(true);
    bPintando_ = false;
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    bModificado_ = false;
}

void frmSolicitantes::NuevaExplotacion()
{
    MarcarModificado();
    bPintando_ = true;
    // The list states its element type because the fields are of different classes, and a bare
    // list of them could not be deduced.
    for (QLineEdit* f : std::initializer_list<QLineEdit*>{txtExpCodExp, txtExpCodAut, txtExpParaje, txtExpCodPrv,
                                                          txtExpCodMun, fpdExpSuperf, txtExpNumord})
        f->clear();
    compruebaCodigo(txtExpCodPrv);
    compruebaCodigo(txtExpCodMun);
    // Exclusivity is lifted for the same reason as when painting: a new holding has to start with
    // no type chosen.
    grpTipoExplotacion->setExclusive(false);
    for (QAbstractButton* b : grpTipoExplotacion->buttons()) b->setChecked(false);
    grpTipoExplotacion->setExclusive(true);
    bPintando_ = false;
    bNuevo_ = true;
}

// ---- ear tags

Crotal frmSolicitantes::leeCrotal() const
{
    Crotal c;
    c.identificador = txtCroNumIde->text();
    // With neither button checked the sex is kSinSexo, which is possible because
    // PintaDatosCrotales can leave both blank.
    c.sexo = optCROSexo1->isChecked() ? kVaca : optCROSexo0->isChecked() ? kMacho : kSinSexo;
    // The first entry of the combo counts as no type, the same as no selection: index 0 or -1
    // gives an empty text, index 1 gives the text of the second entry.
    c.tipo = cboCroTipo->currentIndex() > 0 ? cboCroTipo->currentText() : QString();
    return c;
}

// Fills the type combo according to the sex button, so the button has to be set before the call.
// The list of types is given only for a cow. A selection that TipoVacaDe does not recognise is
// passed on as it came.
void frmSolicitantes::CargaTiposAnimal(const QString& seleccion)
{
    if (optCROSexo1->isChecked()) {
        const QString item = TipoVacaDe(seleccion);
        Funciones::RellenaCombo(cboCroTipo, TiposVaca(), item.isEmpty() ? seleccion : item, false);
    } else {
        Funciones::RellenaCombo(cboCroTipo, std::nullopt, QString(), false);
    }
}

void frmSolicitantes::PintaDatosCrotales()
{
    bModificado_ = true;
    bPintando_ = true;
    txtCroNumIde->setText(Values::asText(Funciones::ValorCelda(jgrCrotales, QStringLiteral("Crotal"))));
    const QString sexo = Values::asText(Funciones::ValorCelda(jgrCrotales, QStringLiteral("Sexo"))).toUpper();
    // Lifted so that both buttons can end up unchecked when the cell holds neither of the two
    // texts. The comparison is made in capitals, so the case of the cell does not matter.
    grpSexo->setExclusive(false);
    optCROSexo0->setChecked(sexo == QLatin1String("BOV. MACHO"));
    optCROSexo1->setChecked(sexo == QLatin1String("VACA"));
    grpSexo->setExclusive(true);
    // Looks at the button just set. The type is passed as code, equals sign and name, built from
    // two cells of the row; other animals pass an empty text.
    if (optCROSexo1->isChecked())
        CargaTiposAnimal(Values::asText(Funciones::ValorCelda(jgrCrotales, QStringLiteral("CodTipo"))) +
                         QLatin1Char('=') + Values::asText(Funciones::ValorCelda(jgrCrotales, QStringLiteral("Tipo"))));
    else
        CargaTiposAnimal(QString());
    bPintando_ = false;
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    bModificado_ = false;
}

// Holds the ear tag last shown, for the F9 key. The keys of the two sex buttons must equal their
// object names, because copiaUltimoCrotal looks them up with objectName().
void frmSolicitantes::GuardaUltimoCrotal()
{
    ultimoCrotal_.clear();
    ultimoCrotal_.insert(QStringLiteral("txtCroNumIde"), txtCroNumIde->text());
    ultimoCrotal_.insert(QStringLiteral("optCROSexo(0)"), optCROSexo0->isChecked());
    ultimoCrotal_.insert(QStringLiteral("optCROSexo(1)"), optCROSexo1->isChecked());
    ultimoCrotal_.insert(QStringLiteral("cboCroTipo"), cboCroTipo->currentText());
}

// Copies one control per key press and moves the focus on: tag, sex, type and back to the tag.
// Pressing F9 repeatedly thus fills a whole record from the last one.
void frmSolicitantes::copiaUltimoCrotal(QWidget* desde)
{
    if (ultimoCrotal_.isEmpty()) return;
    if (desde == txtCroNumIde) {
        txtCroNumIde->setText(ultimoCrotal_.value(QStringLiteral("txtCroNumIde")).toString());
        MarcarModificado();
        (optCROSexo1->isChecked() ? optCROSexo1 : optCROSexo0)->setFocus();
    } else if (desde == optCROSexo0 || desde == optCROSexo1) {
        auto* opcion = static_cast<QRadioButton*>(desde);
        const bool on = ultimoCrotal_.value(opcion->objectName()).toBool();
        // The option is set only if it was the one checked in the last record; on the other button
        // the key just moves the focus. The types are loaded again because they depend on the sex.
        if (on) {
            opcion->setChecked(true);
            MarcarModificado();
            CargaTiposAnimal(QString());
        }
        if (cboCroTipo->isEnabled()) cboCroTipo->setFocus();
    } else if (desde == cboCroTipo) {
        const int i =
            Funciones::BuscaEnCombo(cboCroTipo, ultimoCrotal_.value(QStringLiteral("cboCroTipo")).toString(), false);
        // A text that is not found, or found at the first entry, leaves the combo without
        // selection, in line with leeCrotal, which reads index 0 as no type.
        cboCroTipo->setCurrentIndex(i > 0 ? i : -1);
        MarcarModificado();
        txtCroNumIde->setFocus();
    }
}

void frmSolicitantes::NuevoCrotal()
{
    MarcarModificado();
    bPintando_ = true;
    txtCroNumIde->clear();
    // Sex and type of a new ear tag start from the two combos of the tool bar, so a run of similar
    // animals needs less typing.
    const bool vaca = SexoNuevoCrotal(cboHerramientaSexo->currentText()) == kVaca;
    (vaca ? optCROSexo1 : optCROSexo0)->setChecked(true);
    // The list has to be loaded between setting the sex and choosing the type, because the index
    // below refers to that list.
    CargaTiposAnimal(QString());
    const int indice = IndiceTipoNuevoCrotal(cboHerramientaTipo->currentText());
    // An index past the end leaves no selection: with 3 entries, index 2 is taken and index 3
    // becomes -1.
    cboCroTipo->setCurrentIndex(indice < cboCroTipo->count() ? indice : -1);
    bPintando_ = false;
    bNuevo_ = true;
}

void frmSolicitantes::muestraAyudaCrotal(bool entra)
{
    if (entra)
        lblMensajes->setText(QStringLiteral(" ") + txtCroNumIde->toolTip() +
                             QStringLiteral("\nPulse F9 para copiar los datos del último crotal introducido"));
    else
        lblMensajes->clear();
}

// ---- entitlements

Derecho frmSolicitantes::leeDerecho() const
{
    Derecho d;
    d.identificador = txtDerID->text();
    // As in leeDetalles, a combo without selection counts as its first entry.
    d.tipo = std::max(0, cboDerTipo->currentIndex());
    d.origen = std::max(0, cboDerOrigen->currentIndex());
    d.importe = txtImpDer->value();
    // The participation is the whole percentage shown in the grid, 50 and not 0.5, in line with
    // the scaling done by cargaDetalle.
    d.participacion = static_cast<int>(txtDerSuperf->value());
    d.comunidad = txtCmaOri->text();
    d.justificaSuperficie = chkDerJusSUP->isChecked();
    return d;
}

void frmSolicitantes::PintaDatosDerechos()
{
    bModificado_ = true;
    bPintando_ = true;
    Error e;
    // These two figures belong to the applicant and not to the row, and leeDetalles reads the same
    // boxes. If no record comes back they keep what they showed.
    if (const auto ugm = LeeUGM(datos_, cifNifActual(), e)) {
        txtSolUGMPrf->setValue(ugm->profesional);
        txtSolUGMAct->setValue(ugm->actual);
    }
    txtDerID->setText(Values::asText(Funciones::ValorCelda(jgrDerechos, QStringLiteral("Derecho"))));
    const int tipo = static_cast<int>(Values::asNumber(Funciones::ValorCelda(jgrDerechos, QStringLiteral("Tipo"))));
    // A code outside the list falls back to the first entry: with 4 entries, 3 is selected as it
    // is, while 7 or -1 gives 0.
    cboDerTipo->setCurrentIndex(tipo >= 0 && tipo < cboDerTipo->count() ? tipo : 0);
    const int origen = static_cast<int>(Values::asNumber(Funciones::ValorCelda(jgrDerechos, QStringLiteral("Origen"))));
    cboDerOrigen->setCurrentIndex(origen >= 0 && origen < cboDerOrigen->count() ? origen : 0);
    chkDerJusSUP->setEnabled(tipo == 3);
    if (tipo != 3) chkDerJusSUP->setChecked(false);
    txtImpDer->setValue(Values::asNumber(Funciones::ValorCelda(jgrDerechos, QStringLiteral("Importe"))));
    txtDerSuperf->setValue(
        static_cast<qlonglong>(Values::asNumber(Funciones::ValorCelda(jgrDerechos, QStringLiteral("Participa")))));
    chkDerJusSUP->setChecked(Values::asFlag(Funciones::ValorCelda(jgrDerechos, QStringLiteral("SUP"))));
    txtCmaOri->setText(Values::asText(Funciones::ValorCelda(jgrDerechos, QStringLiteral("C.A."))));
    // Without a community there is no code to check, so the name is simply cleared.
    if (txtCmaOri->text().isEmpty())
        lblCMANombre->clear();
    else
        compruebaCodigo(txtCmaOri);
    bPintando_ = false;
    bNuevo_ = false;
    EstadoEdicion(kGuardado);
    EstadoEdicion(kNavegando);
    bModificado_ = false;
}

void frmSolicitantes::NuevoDerecho()
{
    MarcarModificado();
    bPintando_ = true;
    txtDerID->clear();
    cboDerTipo->setCurrentIndex(0);
    cboDerOrigen->setCurrentIndex(0);
    txtDerSuperf->setValue(0);
    txtImpDer->setValue(0);
    // A new entitlement starts with community 01, and the check that follows applies to that code
    // as if it had been typed.
    txtCmaOri->setText(QStringLiteral("01"));
    compruebaCodigo(txtCmaOri);
    chkDerJusSUP->setChecked(false);
    // The new record has the first type, and PintaDatosDerechos opens this box for type 3, so it
    // starts closed.
    chkDerJusSUP->setEnabled(false);
    txtSolUGMPrf->setValue(0);
    txtUGMMinima->setValue(0);
    txtSolUGMAct->setValue(0);
    bPintando_ = false;
    bNuevo_ = true;
}

void frmSolicitantes::RenumerarDerechos()
{
    const CursorEspera espera;
    if (Error e = Solicitantes::RenumerarDerechos(datos_, cifNifActual()))
        reporta(e, QStringLiteral("RenumerarDerechos"));
    // Reloaded even after an error, so the grid shows the numbers the database really holds.
    CargaJgrDerechos(false);
}

// Starting options of a new record: A1 marked and the rest not. LimpiaOpciones differs in leaving
// A1 unmarked too.
void frmSolicitantes::InicializaOpciones()
{
    chkA1->setChecked(true);
    for (QCheckBox* c : {chkA2, chkB1, chkB2, chkB3}) c->setChecked(false);
    txtSolUGMAct->setValue(0);
    // Lowered after the boxes are set, so that filling in the starting values is not taken for an
    // edit.
    bModificado_ = false;
    bNuevo_ = true;
}

void frmSolicitantes::LimpiaOpciones()
{
    for (QCheckBox* c : {chkA1, chkA2, chkB1, chkB2, chkB3}) c->setChecked(false);
    txtSolUGMAct->setValue(0);
    bModificado_ = false;
    bNuevo_ = true;
}

// ---- look-ups (F4 or the look-up button)

void frmSolicitantes::abreLookUp(QLineEdit* campo)
{
    // Points the look-up window at a table and at the controls that receive the choice, runs it,
    // and then checks what came back. The database and the prompter are handed over on each call.
    frmLookUp* w = frmLookUp::Obtener(this);
    w->oDatos = &datos_;
    w->prompter = prompter_;
    // The branches below set only the controls they use, so the four are emptied first. Otherwise
    // a bank look-up could still point at the postcode left by a municipality one.
    w->oControl1 = w->oControl2 = w->oControl3 = w->oControl4 = nullptr;
    QLineEdit codigoIne;  // the INE code of a municipality picked for an enclosure
    auto provincia = [&](QLineEdit* prv, QLabel* lbl) {
        w->sTabla = QStringLiteral("lookProvincias");
        w->oControl1 = prv;
        w->oControl2 = lbl;
    };
    // With a province entered, the list is limited to it and the province must pass its check;
    // false cancels the look-up. With none, the municipalities of every province are offered and
    // the choice also fills the province, which moves the postcode from the third control to the
    // fourth.
    auto municipio = [&](QLineEdit* prv, QLineEdit* mun, QLabel* lbl, QLineEdit* cp) -> bool {
        if (!prv->text().isEmpty()) {
            if (!compruebaCodigo(prv)) return false;
            datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), prv->text());
            w->sTabla = QStringLiteral("lookMunicipios");
            w->oControl1 = mun;
            w->oControl2 = lbl;
            w->oControl3 = cp;
        } else {
            w->sTabla = QStringLiteral("lookMunicipios (Todas las provincias)");
            w->oControl1 = mun;
            w->oControl2 = lbl;
            w->oControl3 = prv;
            w->oControl4 = cp;
        }
        return true;
    };
    if (campo == txtPCACodPrv)
        provincia(txtPCACodPrv, lblPrvNombreParcela);
    else if (campo == txtExpCodPrv)
        provincia(txtExpCodPrv, lblPrvNombreExplotacion);
    else if (campo == txtSolCodPrv)
        provincia(txtSolCodPrv, lblPrvNombre);
    else if (campo == txtPCACodMun) {
        // The choice goes into the temporary field because an enclosure stores the cadastral code
        // and the list gives the INE one. Holdings and applicants receive the code directly.
        if (!municipio(txtPCACodPrv, &codigoIne, lblMunNombreParcela, nullptr)) return;
    } else if (campo == txtExpCodMun) {
        if (!municipio(txtExpCodPrv, txtExpCodMun, lblMunNombreExplotacion, nullptr)) return;
    } else if (campo == txtSolCodMun) {
        if (!municipio(txtSolCodPrv, txtSolCodMun, lblMunNombre, txtSolCodPos)) return;
    } else if (campo == txtBSOCodBan) {
        w->sTabla = QStringLiteral("lookBancos");
        w->oControl1 = txtBSOCodBan;
        w->oControl2 = lblBanNombre;
    } else if (campo == txtCmaOri) {
        w->sTabla = QStringLiteral("lookComunidades");
        w->oControl1 = txtCmaOri;
        w->oControl2 = lblCMANombre;
    } else {
        return;
    }
    w->exec();
    // If nothing was chosen the temporary field is still empty and the enclosure keeps the code it
    // had.
    if (campo == txtPCACodMun && !codigoIne.text().isEmpty()) {
        // The enclosure takes the municipality's cadastral code.
        Error e;
        // The province is read after the window closes, since a search over all provinces may have
        // just filled it.
        txtPCACodMun->setText(CatastralDeINE(datos_, txtPCACodPrv->text(), codigoIne.text(), e));
        if (e) return reporta(e, QStringLiteral("LookUp"));
    }
    if (campo == txtSolCodMun || campo == txtPCACodMun || campo == txtExpCodMun) {
        QLineEdit* prv = campo == txtSolCodMun ? txtSolCodPrv : campo == txtPCACodMun ? txtPCACodPrv : txtExpCodPrv;
        // The province may have been filled by the look-up without passing a check, so it goes
        // first, before the municipality that depends on it.
        compruebaCodigo(prv);
    }
    compruebaCodigo(campo);
    MarcarModificado();
    // Done last, when both codes are final: the SIGPAC data are searched by what the fields hold
    // at this moment.
    if (campo == txtPCACodMun || campo == txtPCACodPrv) CargaJgrCDROM();
}
