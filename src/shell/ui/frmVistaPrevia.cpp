/*
 * Runs a report and shows its pages while they are still being produced. RunReport() queues run(),
 * which blocks in the report's own run; after each page the Observer updates the window and pumps
 * events, so the user can turn pages, zoom or cancel in the middle of it. Until that ends the
 * pages are read through running_, afterwards from document_. Stopping is cooperative: cancel_ is
 * raised and the report asks for it through the Observer. Printing, saving and exporting wait for
 * loaded_, set only for a complete report.
 */
#include "shell/ui/frmVistaPrevia.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/report/logo.h"
#include "shell/report/page_format.h"
#include "shell/report/report_render.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/frmExportReport.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/report_printer.h"
#include "shell/ui/window_prompter.h"

namespace {
const QString kModule = QStringLiteral("frmVistaPrevia");
const QString kToolbarProcedure = QStringLiteral("arvInforme_ToolbarClick");
// Ascending, because the zoom buttons step through the list by index.
const int kZooms[] = {25, 50, 75, 100, 125, 150, 200, 300};
}  // namespace

// Hands each finished page to the window and lets the window answer the user meanwhile.
class frmVistaPrevia::Observer : public ReportObserver {
public:
    explicit Observer(frmVistaPrevia& w) : w_(w) {}
    void pageAdded(const ReportDocument& document, int pages) override
    {
        // Borrowed from the running report; run() clears it once the report returns.
        w_.running_ = &document;
        w_.lblPaginas_->setText(QStringLiteral(" de %1").arg(pages));
        // Only the first page shows itself; later ones leave the user on the page he has turned
        // to.
        if (w_.page_ == 0) w_.showPage(1);
        w_.updateTools();
        // User commands run inside this call, with run() still on the stack: a cancel or a close
        // only raises cancel_ and hides the window, and the report returns later.
        QCoreApplication::processEvents();
    }
    bool cancelled() const override { return w_.cancel_; }

private:
    frmVistaPrevia& w_;
};

frmVistaPrevia::frmVistaPrevia(QWidget* parent) : QDialog(parent)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Vista Previa"));
    setWindowIcon(QIcon(QPixmap::fromImage(Logo::picture())));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(900, 760);

    toolbar_ = new QToolBar(this);
    Toolbar::teclas(toolbar_);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const FormatoPagina& format = Funciones::formatoPagina();
    QFont toolbarFont =
        ReportRender::font(ReportFont{format.sHeadFontName, double(format.iHeadFontSize), format.bHeadFontBold});
    // Headings set smaller than 8 points still give a readable toolbar: 6 becomes 8, 12 stays 12.
    toolbarFont.setPointSize(std::max(8, format.iHeadFontSize));
    toolbar_->setFont(toolbarFont);

    auto add = [this](const char* name, const QString& text, const QString& tip) {
        QAction* a = toolbar_->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        return a;
    };
    actImprimir_ = add("Imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir el listado"));
    actCancelar_ = add("Cancelar", QStringLiteral("Ca&ncelar"), QStringLiteral("Cancelar"));
    toolbar_->addSeparator();
    actZoomMenos_ = add("ZoomMenos", QStringLiteral("-"), QStringLiteral("Disminuir zoom"));
    actZoomMas_ = add("ZoomMas", QStringLiteral("+"), QStringLiteral("Aumentar zoom"));
    cboZoom_ = new QComboBox(toolbar_);
    cboZoom_->setObjectName(QStringLiteral("cboZoom"));
    cboZoom_->setToolTip(QStringLiteral("Zoom"));
    for (int z : kZooms) cboZoom_->addItem(QStringLiteral("%1%").arg(z), z);
    // Index 3 is 100%, matching the initial zoom_ of 1.0. It is set before the signal is
    // connected, so no setZoom() runs while the window is half built.
    cboZoom_->setCurrentIndex(3);
    toolbar_->addWidget(cboZoom_);
    toolbar_->addSeparator();
    actAnterior_ = add("PaginaAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"));
    actSiguiente_ = add("PaginaSiguiente", QStringLiteral(">"), QStringLiteral("Página siguiente"));
    txtPagina_ = new QSpinBox(toolbar_);
    txtPagina_->setObjectName(QStringLiteral("txtPagina"));
    txtPagina_->setToolTip(QStringLiteral("Número de página"));
    txtPagina_->setRange(0, 0);
    toolbar_->addWidget(txtPagina_);
    lblPaginas_ = new QLabel(toolbar_);
    toolbar_->addWidget(lblPaginas_);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel(scroll_);
    view_->setObjectName(QStringLiteral("lblPagina"));
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(scroll_, 1);

    connect(actImprimir_, &QAction::triggered, this, &frmVistaPrevia::imprimir);
    connect(actCancelar_, &QAction::triggered, this, &frmVistaPrevia::cancelar);
    connect(actZoomMenos_, &QAction::triggered, this, [this] {
        const int i = cboZoom_->currentIndex();
        if (i > 0) cboZoom_->setCurrentIndex(i - 1);
    });
    connect(actZoomMas_, &QAction::triggered, this, [this] {
        const int i = cboZoom_->currentIndex();
        if (i + 1 < cboZoom_->count()) cboZoom_->setCurrentIndex(i + 1);
    });
    // The zoom buttons only move the combo; this connection is what applies the new zoom, 75%
    // arriving as 0.75.
    connect(cboZoom_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(cboZoom_->itemData(i).toInt() / 100.0); });
    connect(actAnterior_, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(actSiguiente_, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    connect(txtPagina_, &QSpinBox::valueChanged, this, [this](int p) {
        // Skips the page already shown, and the 0 that stands for no page.
        if (p != page_ && p > 0) showPage(p);
    });
    updateTools();
}

frmVistaPrevia::~frmVistaPrevia() = default;

Prompter& frmVistaPrevia::ask() { return *WindowPrompter::givenOrOwn(prompter, this, ownPrompter_); }

// Gives null for an unknown name, and for "Guardar" and "Exportar" until a report has completed.
QAction* frmVistaPrevia::tool(const QString& objectName) const
{
    for (QAction* a : toolbar_->actions())
        if (a->objectName() == objectName) return a;
    return nullptr;
}

void frmVistaPrevia::RunReport()
{
    if (!rpt) return;
    // Reports that carry the program's logo show it.
    for (ReportSection* s : rpt->sections())
        if (ReportControl* logo = s->find(QStringLiteral("imgLogoVelmar"))) logo->picture = Logo::picture();
    QTimer::singleShot(0, this, &frmVistaPrevia::run);
}

void frmVistaPrevia::run()
{
    // busy_ stops a second start from the events pumped during the run; loaded_ stops a later one,
    // which would add the save and export tools twice.
    if (!rpt || busy_ || loaded_) return;
    busy_ = true;
    CursorEspera espera;
    Observer observer(*this);
    ReportDocument doc = rpt->run(&observer);
    // The pointer must not outlive the run; from here on the readers fall back to document_.
    running_ = nullptr;
    busy_ = false;
    espera.quita();
    document_ = std::move(doc);
    if (!document_.complete) return;  // cancelled: the window is closing
    loaded_ = true;
    // Saving and exporting are offered once the whole report exists.
    actGuardar_ = toolbar_->addAction(QStringLiteral("&Guardar ..."));
    actGuardar_->setObjectName(QStringLiteral("Guardar"));
    actExportar_ = toolbar_->addAction(QStringLiteral("&Exportar ..."));
    actExportar_->setObjectName(QStringLiteral("Exportar"));
    connect(actGuardar_, &QAction::triggered, this, &frmVistaPrevia::guardar);
    connect(actExportar_, &QAction::triggered, this, &frmVistaPrevia::exportar);
    lblPaginas_->setText(QStringLiteral(" de %1").arg(document_.pageCount()));
    // Stays on the page the user turned to, or goes to 1 if page_ is still 0. It also refreshes
    // the tools, which enables printing now that loaded_ is set.
    showPage(std::max(1, page_));
}

void frmVistaPrevia::showPage(int page)
{
    const ReportDocument& doc = running_ ? *running_ : document_;
    // Pages out of range are ignored, so the previous and next tools can pass page_ - 1 or page_ +
    // 1 unchecked.
    if (page < 1 || page > doc.pageCount()) return;
    page_ = page;
    render();
    updateTools();
}

void frmVistaPrevia::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 4.0);
    // Brings the combo into line with a zoom set by code. Changing its index calls setZoom() again
    // with the same value, where the index no longer changes, so the recursion ends there. A zoom
    // not in the list, such as 0.6, leaves the combo as it was.
    for (int i = 0; i < cboZoom_->count(); ++i)
        if (qFuzzyCompare(cboZoom_->itemData(i).toInt() / 100.0, zoom_)) cboZoom_->setCurrentIndex(i);
    render();
    updateTools();
}

void frmVistaPrevia::render()
{
    const ReportDocument& doc = running_ ? *running_ : document_;
    if (page_ < 1 || page_ > doc.pageCount()) return;
    // Paper sizes are in twips, 1440 to the inch. At 96 dpi and zoom 1.0 the scale is 96/1440, so
    // a width of 12240 gives 816 pixels; at zoom 0.5 it gives 408.
    const double scale = zoom_ * logicalDpiX() / 1440.0;
    QImage image(QSize(qRound(doc.paperWidth * scale), qRound(doc.paperHeight * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    // page_ counts from 1, drawPage() from 0.
    ReportRender::drawPage(painter, doc, page_ - 1);
    painter.end();
    view_->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label must take the image's size for the
    // scroll bars to follow.
    view_->resize(image.size());
}

void frmVistaPrevia::updateTools()
{
    const ReportDocument& doc = running_ ? *running_ : document_;
    const int pages = doc.pageCount();
    actAnterior_->setEnabled(page_ > 1);
    actSiguiente_->setEnabled(page_ < pages);
    actZoomMenos_->setEnabled(cboZoom_->currentIndex() > 0);
    actZoomMas_->setEnabled(cboZoom_->currentIndex() + 1 < cboZoom_->count());
    actImprimir_->setEnabled(loaded_);
    // Without this, writing the range and page back would come in as a page typed by the user and
    // call showPage() from within itself.
    const QSignalBlocker block(txtPagina_);
    // With no pages the range is 0 to 0, which lets the box show 0.
    txtPagina_->setRange(pages > 0 ? 1 : 0, pages);
    txtPagina_->setValue(page_);
}

void frmVistaPrevia::imprimir()
{
    // The command can also be called directly, without the toolbar, so the disabled tool alone is
    // not enough.
    if (!loaded_) return;
    QPrinter printer(QPrinter::HighResolution);
    PrintSettings settings;
    // Done before the dialog opens, so the dialog starts from the report's settings.
    if (Error e = ReportPrinter::configure(printer, document_, settings)) {
        ask().reportError(e.at(kModule, kToolbarProcedure));
        return;
    }
    DialogoImpresion dialog(&printer, this);
    dialog.setMinMax(1, document_.pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted) return;
    if (Error e = ReportPrinter::print(document_, printer)) ask().reportError(e.at(kModule, kToolbarProcedure));
}

void frmVistaPrevia::cancelar()
{
    // Raised before the message, whose window may run events. During a run this is called from
    // pageAdded(), so the report waits underneath until the message is answered, then finds the
    // flag.
    cancel_ = true;
    QApplication::beep();
    ask().message(QStringLiteral("Informe cancelado por el usuario"), Icon::Warning, QStringLiteral("Vista Previa"));
    done(QDialog::Rejected);
}

void frmVistaPrevia::guardar()
{
    if (!loaded_) return;
    SaveFileRequest request;
    request.title = QStringLiteral("Guardar informe Surcano");
    request.folder = reportsFolder();
    request.filter = QStringLiteral("Informes (*.pdf)");
    request.suffix = QStringLiteral("pdf");
    const QString path = chooseFile(this, request);
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    if (Error e = ReportRender::writePdf(document_, path)) ask().reportError(e.at(kModule, kToolbarProcedure));
}

void frmVistaPrevia::exportar()
{
    if (!loaded_) return;
    frmExportReport w(document_, ask(), chooseFile, this);
    w.exec();
}

void frmVistaPrevia::closeEvent(QCloseEvent* event)
{
    cancel_ = true;  // a report still running stops at its next page
    QDialog::closeEvent(event);
}

void frmVistaPrevia::reject()
{
    // Escape comes here and stops a running report too, without the beep and message of
    // cancelar().
    cancel_ = true;
    QDialog::reject();
}
