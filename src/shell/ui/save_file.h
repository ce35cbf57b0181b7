#pragma once

#include <QString>
#include <functional>

class QWidget;

// What a save dialog asks for; the chooser answers the chosen path, or an empty text when cancelled.
struct SaveFileRequest {
    QString title;
    QString folder;
    QString filter;
    QString suffix;
};
using SaveFileChooser = std::function<QString(QWidget* parent, const SaveFileRequest& request)>;
// The save dialog, with a question before overwriting.
QString chooseSaveFile(QWidget* parent, const SaveFileRequest& request);
// "Informes" in the user's data folder, where saved and exported reports go.
QString reportsFolder();
