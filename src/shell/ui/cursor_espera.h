#pragma once

#include <QApplication>

// The wait cursor for the guard's scope, whatever path leaves it.
class CursorEspera {
public:
    CursorEspera() { pon(); }
    ~CursorEspera() { quita(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

    // The normal cursor again, as before a question to the user; pon sets the wait cursor back.
    void quita()
    {
        if (!puesto_) return;
        QApplication::restoreOverrideCursor();
        puesto_ = false;
    }
    void pon()
    {
        if (puesto_) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        puesto_ = true;
    }

private:
    bool puesto_ = false;
};
