#include "maintenance/messageserror.h"

#include "platform/colors.h"
#include "platform/twips.h"
#include "windows/colours.h"
#include "windows/windowplace.h"
#include "state/module1.h"

#include <QCloseEvent>
#include <QApplication>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace {
// Twenty codes of 240 twips, and the frame.
constexpr int kHauteur = 4830;
// Draws an item's text at the list's tab stops, as a list box with tab stops does.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(const MessagesError *window, QObject *parent) : QStyledItemDelegate(parent), window_(window) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget *view = opt.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
        QList<QTextOption::Tab> tabs;
        for (qreal x : window_->tabStopsPx())
            tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
        to.setTabs(tabs);
        to.setWrapMode(QTextOption::NoWrap);
        painter->save();
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(QRectF(opt.rect), text, to);
        painter->restore();
    }

private:
    const MessagesError *window_;
};
} // namespace

QStringList lignesCodesErreur()
{
    QStringList lines;
    for (int code = 0; code <= 19; ++code)
        lines << QLatin1Char('\t') + QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')) + QLatin1Char('\t') +
                     M1.TexteCodeErreur[std::size_t(code)];
    return lines;
}

MessagesError::MessagesError(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Wide enough for the longest code text whole, the list inside the window.
    setFixedSize(twipsSize(6840, kHauteur));
    setBackColor(this, vbColor(0xFFC0C0));
    List1 = new QListWidget(this);
    placeTwips(List1, 0, 0, 6840, kHauteur);
    QPalette pal = List1->palette();
    pal.setColor(QPalette::Base, vbColor(0xFFFFC0));
    pal.setColor(QPalette::Text, Qt::black);
    List1->setPalette(pal);
    List1->setItemDelegate(new TabStopDelegate(this, List1));
}

QList<qreal> MessagesError::tabStopsPx() const
{
    // The average character width as the list box measures it: the alphabet's mean.
    const QFontMetricsF fm(List1->font());
    const qreal average = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    QList<qreal> px;
    for (int dlu : kTabStops)
        px << dlu * average / 4;
    return px;
}

void MessagesError::load()
{
    setWindowTitle(QStringLiteral(" KORVA Error Codes"));
    List1->clear();
    List1->addItems(lignesCodesErreur());
    List1->setCurrentRow(0);
}

void MessagesError::showEvent(QShowEvent *e)
{
    Form::showEvent(e);
    centreOnce(this, centred_);
}

void MessagesError::closeEvent(QCloseEvent *e)
{
    // The close box discards the window; the destruction waits until the close event is over.
    e->accept();
    discardLater(this);
}

void afficherMessagesError()
{
    MessagesError *w = forms().get<MessagesError>();
    showInFront(w);
}
