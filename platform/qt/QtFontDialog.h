#pragma once
// The font chooser of the program's dialogs. Gauge files name Windows faces ("Arial", "Courier
// New") that this system often has only as a metric substitute (Liberation Sans): the chooser
// lists the face it was opened on among the installed ones, opens on it with its own style and
// size, and gives it back as it was named. OK without a change gives back exactly what came in.

#include <QDialog>
#include <QStringList>
#include <optional>

#include "platform/win32/UiService.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qtviews {

// The faces the chooser lists, in name order: the installed families, the Windows faces drawn
// here with an installed stand-in (Arial), and the given face (in its own spelling) when none of
// them has that name.
QStringList ChooserFaces(const QString& face);

class QtFontDialog : public QDialog {
  public:
    QtFontDialog(const win32::FontChoice& initial, QWidget* owner);

    // What the boxes say now, or nullopt (with the reason in *why) when the face is not one
    // of the list or the size is no size.
    std::optional<win32::FontChoice> Answer(QString* why = nullptr) const;

    QLineEdit* FaceBox() const { return face_; }
    QListWidget* StyleList() const { return styles_; }
    QLineEdit* SizeBox() const { return size_; }
    QCheckBox* UnderlineBox() const { return underline_; }

    void accept() override;

  private:
    void FaceTyped(const QString& text);
    void UpdateSample();
    QFont ShownFont() const;

    win32::FontChoice initial_;
    QString initialSize_;
    QLineEdit* face_ = nullptr;
    QListWidget* faces_ = nullptr;
    QListWidget* styles_ = nullptr;
    QLineEdit* size_ = nullptr;
    QListWidget* sizes_ = nullptr;
    QCheckBox* strikeout_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QLabel* sample_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace qtviews
