/*
 * Asks for a lower and an upper code and previews the listing that lies between them. creaMarco
 * builds both frames from the RangoMaestro record, with a province box only where the record has
 * one. A box is checked against its table when the focus moves to another box, and Busca fills it
 * from a look-up list and then checks it; comprobando_ keeps one check from starting another.
 * Aceptar checks everything again, joins province and code into one limit for each side, and
 * closes after the preview.
 */
#include "admin/ui/frmRango.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "admin/ficheros_maestros.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/report_sink.h"
#include "shell/text/interaction.h"
#include "shell/ui/codigos.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmLookUp.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using namespace Administracion;

namespace {

// The label of a box's Tag, as its caption.
QString etiquetaCaja(const CajaRango& caja) { return QString::fromUtf8(caja.tag).section(QLatin1Char('|'), 0, 0); }

// The name label a box's Tag names.
QString nombreEtiquetaCaja(const CajaRango& caja)
{
    // The Tag is split at its bars and the fourth part is the label's name: "Código|x|y|lblNombre"
    // gives "lblNombre". Fewer than four parts give an empty name.
    return QString::fromUtf8(caja.tag).section(QLatin1Char('|'), 3, 3);
}

}  // namespace

// The dialog keeps a reference to rango, so the record must outlive it.
frmRango::frmRango(const RangoMaestro& rango, cClaseDatosADO& datos, Prompter* prompter, ReportSink* informes,
                   QWidget* parent)
    : QDialog(parent), rango_(rango), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    setObjectName(QLatin1String(rango.ventana));
    setWindowTitle(QString::fromUtf8(rango.titulo));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* marcos = new QWidget(this);
    auto* v = new QVBoxLayout(marcos);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(creaMarco(true));
    v->addWidget(creaMarco(false));
    Funciones::ColocaAceptarCancelar(this, marcos, cmdAceptar, cmdCancelar, QStringLiteral("&Aceptar"),
                                     QStringLiteral("&Cancelar"));
    // The buttons take no focus, so that a box's check runs only when the focus goes to another box.
    cmdAceptar->setFocusPolicy(Qt::NoFocus);
    cmdCancelar->setFocusPolicy(Qt::NoFocus);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmRango::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::InicializaFormulario(this, true);
    adjustSize();
    Funciones::AnchoParaTitulo(this);
}

frmRango::~frmRango() = default;

QWidget* frmRango::creaMarco(bool desde)
{
    const MarcoRango& m = desde ? rango_.desde : rango_.hasta;
    auto* marco = FieldFactory::marco(this, QString::fromUtf8(desde ? rango_.tituloDesde : rango_.tituloHasta),
                                      desde ? QStringLiteral("fraDesde") : QStringLiteral("fraHasta"));
    auto* g = new QGridLayout(marco);
    int fila = 0;
    QLabel* nombre = nullptr;
    // Each call adds one grid row of caption, box, look-up button and name label, and leaves that
    // label in nombre. The province must therefore be made before the code, so that nombre ends up
    // as the code's label.
    auto caja = [&](const CajaRango& c) {
        auto* t = FieldFactory::texto(marco, QLatin1String(c.nombre), c.longitud, 0, QString::fromUtf8(c.tag), true);
        // The addresses are compared, so c has to stay a reference. An empty ayudaCodigo means no
        // tool tip; a null one is not allowed, as it is dereferenced here.
        if (*rango_.ayudaCodigo && &c == &m.codigo) t->setToolTip(QString::fromUtf8(rango_.ayudaCodigo));
        t->installEventFilter(this);
        auto* boton = new QToolButton(marco);
        boton->setObjectName(QStringLiteral("cmd") + t->objectName());
        boton->setText(QStringLiteral("..."));
        boton->setFocusPolicy(Qt::NoFocus);
        connect(boton, &QToolButton::clicked, this, [this, t] { Busca(t); });
        nombre = FieldFactory::descripcion(marco, nombreEtiquetaCaja(c));
        nombre->setMinimumWidth(280);
        g->addWidget(FieldFactory::etiqueta(marco, etiquetaCaja(c)), fila, 0);
        g->addWidget(t, fila, 1);
        g->addWidget(boton, fila, 2);
        g->addWidget(nombre, fila, 3);
        ++fila;
        return t;
    };
    // A record without a province has a null name here; the frame then has one row and its
    // province pointer stays null, which the other methods test for.
    QLineEdit* provincia = m.provincia.nombre ? caja(m.provincia) : nullptr;
    QLineEdit* codigo = caja(m.codigo);
    g->setColumnStretch(3, 1);
    (desde ? provinciaDesde : provinciaHasta) = provincia;
    (desde ? codigoDesde : codigoHasta) = codigo;
    (desde ? nombreDesde : nombreHasta) = nombre;
    return marco;
}

QLabel* frmRango::etiquetaDe(QLineEdit* caja) const
{
    const QString nombre = Funciones::Tag(caja).section(QLatin1Char('|'), 3, 3);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}

// Gives null for a province box itself and for a dialog without provinces; Busca then uses the
// plain query.
QLineEdit* frmRango::provinciaDe(QLineEdit* caja) const
{
    if (caja == codigoDesde) return provinciaDesde;
    if (caja == codigoHasta) return provinciaHasta;
    return nullptr;
}

void frmRango::Busca(QLineEdit* caja)
{
    if (!caja) return;
    QString consulta;
    if (caja == provinciaDesde || caja == provinciaHasta) {
        consulta = kConsultaProvincias;
    } else if (QLineEdit* provincia = provinciaDe(caja)) {
        // The comarcas or municipalities of the frame's province; of every province while it is empty.
        if (!Funciones::CompruebaCodigo(this, provincia, datos_, *prompter_)) return;
        if (provincia->text().isEmpty()) {
            consulta = QLatin1String(rango_.consultaTodas);
        } else {
            // The province must be set as a parameter before the list opens, because the query
            // that uses it runs from there.
            datos_.ParamQuery(QStringLiteral("[PROVINCIA]"), provincia->text());
            consulta = QLatin1String(rango_.consultaCodigo);
        }
    } else {
        consulta = QLatin1String(rango_.consultaCodigo);
    }
    frmLookUp* lista = frmLookUp::Obtener(this);
    lista->sTabla = consulta;
    lista->oControl1 = caja;
    lista->oControl2 = etiquetaDe(caja);
    lista->oControl3 = nullptr;
    lista->oControl4 = nullptr;
    lista->oDatos = &datos_;
    lista->prompter = prompter_;
    lista->exec();
    caja->setFocus();
    // The code is checked after the list closes, whether or not a row was chosen. The flag is up
    // meanwhile, so that a focus change caused by the check does not start a second one in
    // eventFilter.
    comprobando_ = true;
    Funciones::CompruebaCodigo(this, caja, datos_, *prompter_);
    comprobando_ = false;
}

bool frmRango::eventFilter(QObject* watched, QEvent* event)
{
    auto* caja = qobject_cast<QLineEdit*>(watched);
    // The search key is consumed here, so the box never sees it.
    if (caja && Funciones::EsTeclaBusqueda(event)) {
        Busca(caja);
        return true;
    }
    if (caja && event->type() == QEvent::FocusOut && !comprobando_ && isVisible()) {
        // A move within the dialog checks the code; a message box or the look-up taking the focus does not.
        if (Funciones::SaleDentroDeVentana(event)) {
            comprobando_ = true;
            const bool correcto = Funciones::CompruebaCodigo(this, caja, datos_, *prompter_);
            comprobando_ = false;
            // The refocus waits for the event loop, because the focus is still moving while this
            // event is handled. With caja as the timer's context, nothing runs if the box is
            // destroyed first.
            if (!correcto) QTimer::singleShot(0, caja, [caja] { caja->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRango::Aceptar()
{
    // The buttons leave the focus where it was, so the last box edited may not have been checked
    // yet. That is why all of them are validated again here.
    if (!Funciones::Validar(this, datos_, *prompter_)) return;
    // Stops at the first empty box; province boxes that do not exist are skipped.
    for (QLineEdit* caja : {provinciaDesde, codigoDesde, provinciaHasta, codigoHasta})
        if (caja && !Funciones::Relleno(caja, nullptr, 0, *prompter_)) return;
    // Province "28" and code "079" make the limit "28079", so the province weighs first in the
    // order. Without a province the limit is the code alone.
    auto limite = [](QLineEdit* provincia, QLineEdit* codigo) {
        return (provincia ? provincia->text() : QString()) + codigo->text();
    };
    const QString desde = limite(provinciaDesde, codigoDesde);
    const QString hasta = limite(provinciaHasta, codigoHasta);
    if (!RangoEnOrden(desde, hasta)) {
        prompter_->message(QString::fromUtf8(rango_.rechazoOrden), Icon::Warning);
        return;
    }
    // The report's conditions quote the texts of the name labels, so this must follow the checks
    // that go with those names.
    std::unique_ptr<Report> informe =
        CreaListado(rango_.listado, datos_, desde, hasta, CondicionesRango(nombreDesde->text(), nombreHasta->text()));
    // Hiding takes the dialog off the screen but keeps it alive through the preview, while accept,
    // which ends it with its result, waits until the preview returns.
    if (rango_.cierraAlEmpezar) hide();
    informes_->preview(*informe, TituloListado(rango_.listado));
    accept();
}
