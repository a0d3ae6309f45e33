#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "geometry.h"
#include "help_texts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The topic a command line asks for: the arguments after the program name, read in the
// locale's encoding and joined with one space.
QString CommandLineTopic(int argc, const char* const* argv);

// The help window: a sorted list of topics, a find box that picks the first title beginning
// with what is typed, and a pane that shows the chosen topic. The pane is for reading only:
// whatever the user types or clicks there lands in the find box.
class Lorvane : public QWidget {
  public:
    // Opens on the topic whose title equals commandLine without regard to case; an empty or
    // unknown command line opens with nothing selected.
    explicit Lorvane(const QString& commandLine = {}, QWidget* parent = nullptr);
    // The same window over other topics, for looking at the list's rules on a small set.
    Lorvane(QList<HelpTopic> topics, const QString& commandLine, QWidget* parent = nullptr);

    // Fills HelpTopics with every title; the list keeps itself in order.
    void CreateHelpTopics();
    // The text of the topic titled exactly HelpId (case and spacing count), else empty.
    QString RetrieveHelp(const QString& HelpId) const;

    // The controls, by the names the rest of the suite knows them by.
    QLabel* Label[2];
    QLineEdit* FindBox;
    QListWidget* HelpTopics;
    QPlainTextEdit* HelpResults;

  protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OpenOn(const QString& commandLine);
    void Find(const QString& text);
    void ShowSelectedTopic();
    void CopySelectedTitleToFindBox();
    void FitOuterSize(QSize frame);
    void CentreOnScreen();

    QList<HelpTopic> topics_;
    tarnwick::FitOnceFramed frameFit_{[this](QSize frame) { FitOuterSize(frame); }};
};
