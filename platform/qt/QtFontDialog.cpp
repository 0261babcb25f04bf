/*
 * Lets the user pick a face, a style, a size and two effects, and turns the state of the boxes
 * into a FontChoice. The constructor fills the widgets before it connects their signals, so
 * filling them runs no handler, and then draws the first sample itself. After that an edit or a
 * selection ends in UpdateSample, which draws whatever ShownFont makes of the boxes. ShownFont
 * falls back quietly on unusable input, while Answer reads the same boxes and refuses it; accept
 * closes the dialog only when Answer has a value.
 */
#include "platform/qt/QtFontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtText.h"
#include "platform/win32/FontFaces.h"

namespace qtviews {

namespace {

// Regular, Italic, Bold, Bold Italic: bold x 2 + italic.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Up to six significant digits without trailing zeros: 12.0 gives "12", which RowOf can match with
// a row of sizes_, and 8.25 stays "8.25". Zero, negative, infinite and NaN sizes give an empty
// text, so the size box opens blank.
QString SizeText(double points) {
    if (points <= 0 || !std::isfinite(points)) return {};
    return QString::number(points, 'g', 6);
}

// The entry of a list whose text is the given one in any letter case, else -1.
int RowOf(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

QStringList ChooserFaces(const QString& face) {
    const QStringList installed = QFontDatabase::families();
    QStringList faces = installed;
    auto listed = [&faces](const QString& name) {
        for (const QString& f : faces)
            if (f.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // The Windows faces drawn here with a stand-in, so that they can be chosen back.
    for (const win32::FontFace& f : win32::SubstitutedFaces()) {
        const QString name = Q(std::string(f.windowsName));
        // listed searches the growing list, so a face that is installed itself or was added a
        // moment ago is not added twice. A substitute counts only when the face that draws it is
        // installed.
        if (!listed(name) && installed.contains(Q(std::string(f.drawnWith)), Qt::CaseInsensitive))
            faces << name;
    }
    faces.removeDuplicates();
    // Checked after the substitutes are in, so "arial" finds an "Arial" added above and no second
    // spelling appears.
    if (!face.isEmpty() && !listed(face)) faces << face;
    faces.sort(Qt::CaseInsensitive);
    return faces;
}

QtFontDialog::QtFontDialog(const win32::FontChoice& initial, QWidget* owner)
    : QDialog(owner), initial_(initial), initialSize_(SizeText(initial.points)) {
    setWindowTitle("Font");
    auto* grid = new QGridLayout;
    face_ = new QLineEdit;
    faces_ = new QListWidget;
    faces_->addItems(ChooserFaces(Q(initial.face)));
    styles_ = new QListWidget;
    for (const char* s : kStyles) styles_->addItem(s);
    size_ = new QLineEdit;
    sizes_ = new QListWidget;
    // Each label is its box's: its "&" marks the key that goes there (Alt-F, Alt-Y, Alt-S)
    // and is not shown.
    const std::pair<const char*, QWidget*> labels[] = {
        {"&Font:", face_}, {"Font st&yle:", styles_}, {"&Size:", size_}};
    for (int column = 0; column < 3; ++column) {
        auto* label = new QLabel(labels[column].first);
        label->setBuddy(labels[column].second);
        grid->addWidget(label, 0, column);
    }
    for (int s : kSizes) sizes_->addItem(QString::number(s));
    grid->addWidget(face_, 1, 0);
    grid->addWidget(faces_, 2, 0);
    grid->addWidget(new QLabel, 1, 1);
    grid->addWidget(styles_, 2, 1);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(sizes_, 2, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    auto* effects = new QGroupBox("Effects");
    auto* effectsLayout = new QVBoxLayout(effects);
    strikeout_ = new QCheckBox("Stri&keout");
    underline_ = new QCheckBox("&Underline");
    effectsLayout->addWidget(strikeout_);
    effectsLayout->addWidget(underline_);
    auto* sampleBox = new QGroupBox("Sample");
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sample_ = new QLabel("AaBbYyZz");
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(48);
    sampleLayout->addWidget(sample_);
    note_ = new QLabel;
    note_->setWordWrap(true);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 2);
    grid->addWidget(note_, 4, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QtFontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // The boxes show what came in; the lists follow the boxes.
    const int row = RowOf(faces_, Q(initial.face));
    if (row >= 0) faces_->setCurrentRow(row);
    // ChooserFaces lists any face that has a name, so no row here means the initial face was
    // empty. The box then stays blank, and Answer refuses until a face is given.
    face_->setText(row >= 0 ? faces_->item(row)->text() : QString());
    // The row is the index into kStyles: bold and italic together give 2 + 1 = 3, "Bold Italic".
    styles_->setCurrentRow((initial.bold ? 2 : 0) + (initial.italic ? 1 : 0));
    size_->setText(initialSize_);
    const int sizeRow = RowOf(sizes_, initialSize_);
    if (sizeRow >= 0) sizes_->setCurrentRow(sizeRow);
    strikeout_->setChecked(initial.strikeout);
    underline_->setChecked(initial.underline);

    connect(faces_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        // The text is empty when no row is current; the box then keeps what it has. A name that
        // differs only in letter case is left as the user spelled it.
        if (!t.isEmpty() && face_->text().compare(t, Qt::CaseInsensitive) != 0) face_->setText(t);
        UpdateSample();
    });
    connect(face_, &QLineEdit::textEdited, this, [this](const QString& t) { FaceTyped(t); });
    connect(sizes_, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        // setText does not emit textEdited, so this does not come back through the size box's own
        // handler.
        if (!t.isEmpty()) size_->setText(t);
        UpdateSample();
    });
    connect(size_, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int r = RowOf(sizes_, t.trimmed());
        // Without the block, the list's handler would write the row's text back into the box while
        // the user types, moving the cursor. A size outside the list, such as 13, gives row -1 and
        // leaves no row current.
        QSignalBlocker block(sizes_);
        sizes_->setCurrentRow(r);
        UpdateSample();
    });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    connect(strikeout_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    UpdateSample();
    face_->setFocus();
}

// Typing selects the first face that begins with what was typed, as the list is searched.
void QtFontDialog::FaceTyped(const QString& text) {
    // Without the block, typing "Ar" could select "Arial" and have the list's handler replace the
    // two letters with the whole name. If nothing matches, the old row stays selected; that does
    // no harm to the result, because ShownFont and Answer look up the box's text and not the
    // current row.
    QSignalBlocker block(faces_);
    int found = -1;
    for (int i = 0; i < faces_->count() && found < 0; ++i)
        if (faces_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) found = i;
    if (found >= 0) {
        faces_->setCurrentRow(found);
        faces_->scrollToItem(faces_->item(found));
    }
    UpdateSample();
}

// The font for the sample, even from half-typed input: an unknown face gives way to the initial
// one, and an unusable size leaves QFont's default size.
QFont QtFontDialog::ShownFont() const {
    const int row = RowOf(faces_, face_->text().trimmed());
    QFont f(row >= 0 ? faces_->item(row)->text() : Q(initial_.face));
    bool ok = false;
    const double points = size_->text().trimmed().toDouble(&ok);
    if (ok && points > 0 && points <= 1638) f.setPointSizeF(points);
    // No current row is -1, which counts as Regular. Row 2 is bold only, row 1 italic only, and
    // row 3 passes both tests below.
    const int style = std::max(0, styles_->currentRow());
    f.setBold(style >= 2);
    f.setItalic(style % 2 == 1);
    f.setStrikeOut(strikeout_->isChecked());
    f.setUnderline(underline_->isChecked());
    return f;
}

void QtFontDialog::UpdateSample() {
    const QFont f = ShownFont();
    sample_->setFont(f);
    // A face this system draws with another one says so: the gauge keeps the face's name.
    const QString drawn = QFontInfo(f).family();
    const QString named = f.family();
    // QFont::family is the name asked for and QFontInfo::family the one the system resolved it to.
    // When they agree, the empty text clears a note left by an earlier face.
    note_->setText(drawn.compare(named, Qt::CaseInsensitive) == 0
                       ? QString()
                       : QString("%1 is not installed here: it is shown with %2.").arg(named, drawn));
}

std::optional<win32::FontChoice> QtFontDialog::Answer(QString* why) const {
    const QString typedFace = face_->text().trimmed();
    const int row = RowOf(faces_, typedFace);
    if (row < 0) {
        if (why) *why = "There is no font with that name.\nChoose a font from the list of fonts.";
        return std::nullopt;
    }
    const QString typedSize = size_->text().trimmed();
    bool ok = false;
    const double points = typedSize.toDouble(&ok);
    if (!ok || !(points > 0) || points > 1638) {
        if (why) *why = "Size must be a number between 1 and 1638.";
        return std::nullopt;
    }
    // Starting from a copy carries over whatever the lines below do not set.
    win32::FontChoice out = initial_;
    const QString face = faces_->item(row)->text();
    // The face and size that came in are given back as they were written, not as the list
    // spells them or as a number read back.
    if (face.compare(Q(initial_.face), Qt::CaseInsensitive) != 0) out.face = S(face);
    // Comparing texts keeps precision the box cannot show: 8.2499999 is displayed as "8.25", and
    // if that text is untouched 8.2499999 goes back.
    if (typedSize != initialSize_) out.points = points;
    const int style = std::max(0, styles_->currentRow());
    out.bold = style >= 2;
    out.italic = style % 2 == 1;
    out.strikeout = strikeout_->isChecked();
    out.underline = underline_->isChecked();
    return out;
}

// The OK button arrives here. A refused answer shows its reason and leaves the dialog open with
// the entries as they were.
void QtFontDialog::accept() {
    QString why;
    if (!Answer(&why)) {
        QMessageBox::warning(this, windowTitle(), why);
        return;
    }
    QDialog::accept();
}

}  // namespace qtviews
