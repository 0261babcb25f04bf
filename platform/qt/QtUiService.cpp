#include "platform/qt/QtUiService.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

#include "platform/forms/Forms.h"
#include "platform/qt/QtFontDialog.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtText.h"
#include "platform/win32/Path.h"

namespace qtviews {

namespace {

// A box opens over the window that asks for it: the form whose handler shows it (the main
// window's button, a dialog's menu), else the form the user is in; only without either over
// whichever window Qt holds active, which may be the panel beside them.
QWidget* Owner() {
    for (forms::Form* f : {forms::HandlerScope::Innermost(), forms::Forms::ActiveForm()}) {
        auto* view = f && f->Visible() ? dynamic_cast<QtFormView*>(f->View()) : nullptr;
        if (view && view->Window() && view->Window()->isVisible()) return view->Window();
    }
    return QApplication::activeWindow();
}

QString Title(const std::string& title) {
    return Q(title.empty() ? win32::App::Title() : title);
}

QString Folder(const std::string& folder) {
    if (folder.empty()) return {};
    // Paths the program builds are Windows paths; an empty translation falls back to the
    // dialog's own folder.
    std::string native = win32::Path::Native(folder);
    return QString::fromUtf8(native.c_str());
}

// The file dialog Qt draws itself (where the desktop has none of its own) opens with its
// detail columns as wide as the header was last left, which cuts a size, a type or a date
// ("80....KiB"): they take the width of what they show, and the dialog the width they need,
// within the screen.
void FitFileColumns(QFileDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* view = dialog.findChild<QTreeView*>("treeView");
        if (!view) return;
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        int needed = 0;
        for (int c = 1; c < header->count(); ++c) {
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
            needed += std::max(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c));
        }
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        const int name = view->fontMetrics().horizontalAdvance(QString(24, 'x'));
        const int room = view->viewport()->width() - needed;
        if (room < name) {
            QScreen* screen = dialog.screen();
            const int most = screen ? screen->availableGeometry().width() - 40 : dialog.width();
            dialog.resize(std::min(most, dialog.width() + name - room), dialog.height());
        }
    });
}

QString RunFileDialog(QFileDialog& dialog) {
    FitFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString QtFileFilter(const std::string& windowsFilter) {
    QStringList out;
    for (const auto& [desc, patterns] : win32::FileFilterPairs(windowsFilter)) {
        QString d = Q(desc).trimmed();
        // The pattern list the dialog uses is the one after the description; a description that
        // already shows it in brackets keeps its words only.
        int open = d.lastIndexOf('(');
        if (open > 0 && d.endsWith(')')) d = d.left(open).trimmed();
        QStringList pats;
        for (const QString& p : Q(patterns).split(';', Qt::SkipEmptyParts)) {
            QString t = p.trimmed();
            if (t.isEmpty()) continue;
            pats << (t == "*.*" ? QStringLiteral("*") : t);
        }
        if (pats.isEmpty()) continue;
        out << QStringLiteral("%1 (%2)").arg(d.isEmpty() ? pats.join(' ') : d, pats.join(' '));
    }
    return out.join(";;");
}

win32::MsgBoxResult QtUiService::MsgBox(const std::string& text, win32::MsgBoxButtons buttons,
                                        win32::MsgBoxIcon icon, const std::string& title) {
    QMessageBox box(Owner());
    box.setWindowTitle(Title(title));
    box.setText(Q(text));
    switch (icon) {
        case win32::MsgBoxIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case win32::MsgBoxIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case win32::MsgBoxIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case win32::MsgBoxIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case win32::MsgBoxIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // Return presses the first button, as on Windows; Escape and the close box are the box's
    // Cancel, its No where it has no Cancel, its one button where it has only that.
    QMessageBox::StandardButton first = QMessageBox::Ok, escape = QMessageBox::Ok;
    switch (buttons) {
        case win32::MsgBoxButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case win32::MsgBoxButtons::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            escape = QMessageBox::Cancel;
            break;
        case win32::MsgBoxButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            first = QMessageBox::Yes;
            escape = QMessageBox::No;
            break;
    }
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
    box.exec();
    // The button pressed, whatever code exec() returns for it: the close box and Escape press
    // the escape button.
    QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    if (pressed == QMessageBox::NoButton) pressed = escape;
    return pressed == QMessageBox::Cancel ? win32::MsgBoxResult::Cancel
           : pressed == QMessageBox::Yes  ? win32::MsgBoxResult::Yes
           : pressed == QMessageBox::No   ? win32::MsgBoxResult::No
                                          : win32::MsgBoxResult::OK;
}

std::string QtUiService::InputBox(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText) {
    bool ok = false;
    QString text = QInputDialog::getText(Owner(), Title(title), Q(prompt), QLineEdit::Normal,
                                         Q(defaultText), &ok);
    return ok ? S(text) : std::string();
}

std::optional<win32::ColorRef> QtUiService::ChooseColor(win32::ColorRef initial) {
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(0, 0, 0));
    QColor start(win32::RedOf(initial), win32::GreenOf(initial), win32::BlueOf(initial));
    QColor c = QColorDialog::getColor(start, Owner());
    if (!c.isValid()) return std::nullopt;
    return win32::RGB(c.red(), c.green(), c.blue());
}

std::optional<win32::FontChoice> QtUiService::ChooseFont(const win32::FontChoice& initial) {
    QtFontDialog dialog(initial, Owner());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
}

std::string QtUiService::GetOpenFileName(const win32::FileDialogRequest& request) {
    QFileDialog dialog(Owner(), Q(request.title), Folder(request.initialFolder),
                       QtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString path = RunFileDialog(dialog);
    return path.isEmpty() ? std::string() : S(path);
}

std::string QtUiService::GetSaveFileName(const win32::FileDialogRequest& request) {
    QString start = Folder(request.initialFolder);
    if (!request.fileName.empty())
        start = start.isEmpty() ? Q(request.fileName) : start + "/" + Q(request.fileName);
    QFileDialog dialog(Owner(), Q(request.title), start, QtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString path = RunFileDialog(dialog);
    return path.isEmpty() ? std::string() : S(path);
}

}  // namespace qtviews
