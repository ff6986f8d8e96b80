#pragma once

#include "cvFile/File.h"
#include "cvProj/Project.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ProjectTest {

// A store owner whose callbacks are given as functions.
class CallbackOwner : public cvFile::FileOwner {
public:
    std::function<void(cvFile::File&)> write;
    std::function<void(cvFile::File&)> read;

    void WriteFileData(cvFile::File& file) override { write(file); }
    void ReadFileData(cvFile::File& file) override { read(file); }
};

// The bytes that writer puts through a store without a key.
QByteArray plainBytes(const std::function<void(cvFile::File&)>& writer);

// Reads path through a store without a key, calling reader inside the callback.
void readPlain(const QString& path, const std::function<void(cvFile::File&)>& reader);

// The little-endian bytes of values, for expected record layouts.
QByteArray le16(qint16 value);
QByteArray le32(qint32 value);
QByteArray emptyString();

// Writes a file with the given bytes, making its folder.
QString makeFile(const QString& path, const QByteArray& bytes);

// Builds the project of the round-trip test: two web sites, nested folders, pages backed by
// real files under sourceFolder, attachments of both kinds, forms with fields, users,
// variables, tasks, components, publishing records, a thumbnail and a default template. Items
// are added and removed so that their IDs have gaps before the save.
void buildSampleProject(cvProj::Project& project, const QString& sourceFolder);

// Every stored value of the project and its items, one line each, in model order. Files are
// shown by their name and content, not their folder; IDs, keys and save modes are left out.
QStringList describe(cvProj::Project& project);

// The files below a folder, relative to it, sorted.
QStringList filesBelow(const QString& folder);

} // namespace ProjectTest
