#include "printing/ui/frmErroresDocumentacion.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/iconos.h"
#include "shell/ui/navegacion_filas.h"

namespace {

const Qt::Alignment kDerechaErroresDoc = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

frmErroresDocumentacion::frmErroresDocumentacion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErroresDocumentacion"));
    setWindowTitle(QStringLiteral("Errores de documentación"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    resize(900, 460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tlbErrores = new QToolBar(this);
    tlbErrores->setObjectName(QStringLiteral("tlbErrores"));
    tlbErrores->setIconSize(QSize(20, 20));
    tlbErrores->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct {
        const char* id;
        const char* texto;
        bool enBarra;
        QStyle::StandardPixmap icono;
    } tools[] = {{"ID_Primerregistro", "&Primer registro", false, QStyle::SP_MediaSkipBackward},
                 {"ID_Anterior", "&Anterior", false, QStyle::SP_MediaSeekBackward},
                 {"ID_Siguiente", "&Siguiente", false, QStyle::SP_MediaSeekForward},
                 {"ID_Ultimo", "Últi&mo", false, QStyle::SP_MediaSkipForward},
                 {"ID_Fila_Anterior", "Fila anterior", true, QStyle::SP_ArrowLeft},
                 {"ID_Fila_Siguiente", "Fila siguiente", true, QStyle::SP_ArrowRight},
                 {"ID_Filaanterior", "Fila anterior", false, QStyle::SP_ArrowLeft},
                 {"ID_Primerafila", "Primera fila", false, QStyle::SP_MediaSkipBackward},
                 {"ID_Siguientefila", "Siguiente fila", false, QStyle::SP_ArrowRight},
                 {"ID_Ultimafila", "Ultima fila", false, QStyle::SP_MediaSkipForward},
                 {"ID_Atras", "Atrás", true, QStyle::SP_ArrowBack},
                 {"ID_Salir", "&Salir", false, QStyle::SP_DialogCloseButton}};
    for (const auto& t : tools) {
        const QString id = QString::fromLatin1(t.id);
        QIcon icono = Iconos::herramienta(id);
        if (icono.isNull()) icono = style()->standardIcon(t.icono);
        auto* a = new QAction(icono, QString::fromUtf8(t.texto), this);
        a->setObjectName(id);
        connect(a, &QAction::triggered, this, [this, id] { Herramienta(id); });
        herramientas_.insert(id, a);
        if (t.enBarra) tlbErrores->addAction(a);
    }
    addActions({herramientas_.value(QStringLiteral("ID_Salir"))});
    Funciones::MenusFilas(this, herramientas_);
    layout->addWidget(tlbErrores);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 6, 8, 6);
    Label1 = new QLabel(QStringLiteral("Se han detectado los siguientes errores al no haber marcado la documentación "
                                       "correspondiente en la pantalla de listado de comprobación"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cuerpo->addWidget(Label1);
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = lblSolicitante->font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    cuerpo->addWidget(lblSolicitante);
    dbgErrores = new DataGrid(this);
    dbgErrores->setObjectName(QStringLiteral("dbgErrores"));
    dbgErrores->setColumns({{QStringLiteral("Criterio"), QStringLiteral("Criterio"), 800, kDerechaErroresDoc},
                            {QStringLiteral("Descripción"), QStringLiteral("Descripción"), 6500},
                            {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 900},
                            {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 1000, kDerechaErroresDoc}});
    dbgErrores->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgErrores->setGroupBoxVisible(false);
    dbgErrores->model()->column(dbgErrores->columnIndex(QStringLiteral("Descripción"))).textTip = true;
    cuerpo->addWidget(dbgErrores, 1);
    layout->addLayout(cuerpo, 1);

    stbErrores = new QStatusBar(this);
    stbErrores->setObjectName(QStringLiteral("stbErrores"));
    stbErrores->setSizeGripEnabled(false);
    layout->addWidget(stbErrores);
    Funciones::MuestraMensajeBarraEstado(stbErrores, QString());
}

frmErroresDocumentacion::~frmErroresDocumentacion() = default;

void frmErroresDocumentacion::Carga()
{
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbErrores);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud.toInt()));
    filas_ = Impresion::FilasErroresDocumentacion(LetErrores);
    dbgErrores->setRows(filas_, int(LetErrores.size()));
}

void frmErroresDocumentacion::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) reject();
    else Funciones::MueveFilaGrid(dbgErrores, id);
}

void frmErroresDocumentacion::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
