// Tests of opening sources and saving results: the bytes of a file kept as the filter keeps
// them, the encodings, recent files, dropping files and text.
#pragma once

#include "answered_messages.h"
#include "main.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class FileTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void savedFileEqualsTheFilterOutput_data();
    void savedFileEqualsTheFilterOutput();
    void editedSourceKeepsEncodingAndLineEndings();
    void recentFilesKeepTheLastFive();
    void fileDialogKeepsItsHistoryBesideTheSettings();
    void droppedFilesOpenAndDroppedTextIsInserted();
    void pasteAndLoadShowTheWaitCursor();

  private:
    std::unique_ptr<AnsweredMessages> messages;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<QTemporaryDir> folder;
    QString nextOpenName;
    QString nextSaveName;
    QString suggestedName;
    int saveDialogs = 0;
};
