/*
 * Asks for the path to save to and names the reports folder, made on demand; neither function
 * writes a file.
 */
#include "shell/ui/save_file.h"

#include <QDir>
#include <QFileDialog>

#include "shell/text/paths.h"

QString chooseSaveFile(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no extension: "lista" with "pdf" gives "lista.pdf".
    dialog.setDefaultSuffix(request.suffix);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString reportsFolder()
{
    const QString folder = QDir(Paths::userDataDir()).filePath(QStringLiteral("Informes"));
    QDir().mkpath(folder);
    return folder;
}
