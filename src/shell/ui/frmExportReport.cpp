/*
 * Asks for a format and a file name and writes the report there. The accept button runs
 * cmdAbrir_Click(), which takes the path from the chooser, calls the matching ReportExport writer
 * and closes the dialog only when the writing succeeds. A cancelled choice or a failed export
 * leaves the window open for another try.
 */
#include "shell/ui/frmExportReport.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/report/report_export.h"
#include "shell/ui/formularios.h"

// The document and the prompter are kept by reference, so both must outlive the dialog; the
// chooser is moved in and belongs to it.
frmExportReport::frmExportReport(const ReportDocument& document, Prompter& prompter, SaveFileChooser chooser,
                                 QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter), chooser_(std::move(chooser))
{
    setObjectName(QStringLiteral("frmExportReport"));
    setWindowTitle(QStringLiteral("Exportar informe a un archivo"));
    auto* frame = new QGroupBox(QStringLiteral("Formato:"), this);
    optTexto = new QRadioButton(QStringLiteral("Texto con delimitadores"), frame);
    optTexto->setObjectName(QStringLiteral("optTexto"));
    optRTF = new QRadioButton(QStringLiteral("RTF (Rich Text Format)"), frame);
    optRTF->setObjectName(QStringLiteral("optRTF"));
    optRTF->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(optTexto);
    options->addWidget(optRTF);

    cmdAbrir = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAbrir->setObjectName(QStringLiteral("cmdAbrir"));
    cmdAbrir->setDefault(true);
    cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdAbrir, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCerrar, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    // The buttons are connected one by one, not through the box's accepted signal, so that
    // accepting goes through the export instead of closing the window at once.
    connect(cmdAbrir, &QPushButton::clicked, this, &frmExportReport::cmdAbrir_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    Funciones::AnchoParaTitulo(this);
    adjustSize();
    Funciones::InicializaFormulario(this);
}

void frmExportReport::done(int result)
{
    // The window opens again where it was left.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::done(result);
}

void frmExportReport::cmdAbrir_Click()
{
    // Read once, so that the filter, the suffix and the writer chosen below agree on the format.
    const bool texto = optTexto->isChecked();
    SaveFileRequest request;
    request.title = QStringLiteral("Guardar informe Surcano");
    request.folder = reportsFolder();
    request.filter =
        texto ? QStringLiteral("Archivo de Texto (*.txt)") : QStringLiteral("Archivo Rich Text Format (*.rtf)");
    request.suffix = texto ? QStringLiteral("txt") : QStringLiteral("rtf");
    const QString path = chooser_(this, request);
    if (path.isEmpty()) return;  // cancelled: the window stays open
    Error e = texto ? ReportExport::writeText(document_, path) : ReportExport::writeRtf(document_, path);
    // An Error tests true when something failed. It is reported with this window and procedure as
    // its origin.
    if (e) {
        prompter_.reportError(e.at(objectName(), QStringLiteral("cmdAbrir_Click")));
        return;
    }
    // An Accepted result therefore means that the file was written.
    accept();
}
