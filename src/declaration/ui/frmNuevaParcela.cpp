/*
 * Lists the parcels of the original declaration and gives back the form and parcel number of the
 * row chosen. Elige runs the whole sequence: it sets the applicant, loads the list through
 * setLetSolicitud, shows the dialog and reads the getters. The query's raw values stay in filas_
 * while the grid shows a copy with form names, so the answer is taken from filas_. Accept stays
 * disabled until the user touches the grid.
 */
#include "declaration/ui/frmNuevaParcela.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"

frmNuevaParcela::frmNuevaParcela(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmNuevaParcela"));
    setWindowTitle(QStringLiteral("Añadir parcela agrícola"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    jgrParcelas = new DataGrid(this);
    jgrParcelas->setObjectName(QStringLiteral("jgrParcelas"));
    jgrParcelas->setColumns(
        {GridColumn(QStringLiteral("FHPANUMIMP"), QStringLiteral("Impreso"), 1400),
         GridColumn(QStringLiteral("FHPANUMPA"), QStringLiteral("Parcela"), 1200, Qt::AlignRight | Qt::AlignVCenter)});
    jgrParcelas->setGroupBoxVisible(false);
    jgrParcelas->setPrompter(&prompter_);
    // Both objects are watched because key presses reach the view, while mouse presses reach its
    // viewport.
    jgrParcelas->view()->installEventFilter(this);
    jgrParcelas->view()->viewport()->installEventFilter(this);

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(jgrParcelas, 1);
    layout->addLayout(botones);
    resize(340, 360);
    cmdAceptar->setEnabled(false);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmNuevaParcela::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row enables the button first, since Aceptar does nothing while it is disabled.
    connect(jgrParcelas, &DataGrid::rowActivated, this, [this] {
        habilitaAceptar();
        Aceptar();
    });
    Funciones::ConfiguraJanusGridEx(jgrParcelas);
}

// LetCifNif must be set before setLetSolicitud, which uses it as a query parameter at once. The
// dialog lives on the stack, so the two numbers are copied out before it is destroyed.
Declaracion::ParcelaOriginal frmNuevaParcela::Elige(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                                    int solicitud, QWidget* parent)
{
    frmNuevaParcela f(datos, prompter, parent);
    f.LetCifNif = cifNif;
    f.setLetSolicitud(QString::number(solicitud));
    f.exec();
    return {f.GetImpreso(), f.GetParcela()};
}

void frmNuevaParcela::setLetSolicitud(const QString& solicitud)
{
    // Both parameters are set before the query that uses them is loaded. A text that is not a
    // number becomes application 0.
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Solicitud]"), solicitud.toInt());
    QString consulta = QStringLiteral("[Parcelas agrícolas de la declaración original]");
    int filas = 0, columnas = 0;
    if (Funciones::CargaDatosGridEx(jgrParcelas, consulta, filas, columnas, filas_, datos_, prompter_) && filas > 0) {
        // Shown by name; the number stays in the rows kept here.
        Funciones::RowArray vista = filas_;
        for (QVariant& v : vista[0]) v = Declaracion::NombreImpresoOriginal(static_cast<int>(Values::asInteger(v)));
        jgrParcelas->setRows(vista, filas);
    }
    // Leaves no row chosen after loading. Selection and current index are separate in Qt, so both
    // are reset, and the button is disabled to match.
    jgrParcelas->view()->clearSelection();
    jgrParcelas->view()->setCurrentIndex(QModelIndex());
    cmdAceptar->setEnabled(false);
}

// Loads nothing: the list must already have been filled by setLetSolicitud.
int frmNuevaParcela::exec()
{
    Funciones::InicializaFormulario(this);
    return QDialog::exec();
}

// Any result but Accepted empties the choice, so a cancelled dialog cannot return a parcel picked
// earlier.
void frmNuevaParcela::done(int result)
{
    if (result != QDialog::Accepted) elegida_ = {};
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

// Runs before the grid handles the event, so the current row may still be the old one. It
// therefore only enables the button and lets the event continue.
bool frmNuevaParcela::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == jgrParcelas->view() && event->type() == QEvent::KeyPress) ||
        (watched == jgrParcelas->view()->viewport() && event->type() == QEvent::MouseButtonPress))
        habilitaAceptar();
    return QDialog::eventFilter(watched, event);
}

// Looks at the number of rows, not at the current one; Aceptar checks the row itself.
void frmNuevaParcela::habilitaAceptar()
{
    if (jgrParcelas->rowCount() == 0) return;
    cmdAceptar->setEnabled(true);
}

void frmNuevaParcela::Aceptar()
{
    // A current row of -1 means none, and two columns are needed. For row 2 the answer is
    // filas_[0].value(2) as form and filas_[1].value(2) as parcel, stored before done, which keeps
    // it only for Accepted.
    const int fila = jgrParcelas->currentRow();
    if (!cmdAceptar->isEnabled() || fila < 0 || filas_.size() < 2) return;
    elegida_ = {static_cast<int>(Values::asInteger(filas_[0].value(fila))),
                static_cast<int>(Values::asInteger(filas_[1].value(fila)))};
    hide();
    done(QDialog::Accepted);
}
