#pragma once

#include <QtCore/QVariant>

struct mpv_handle;
struct mpv_node;

// Values exchanged with libmpv as its nodes, built from QVariants: lists,
// maps, texts, integers, doubles and booleans.
namespace MpvNode {

// Builds node from value; free it with release(). An unsupported value gives
// an empty node.
void build(mpv_node& node, const QVariant& value);
void release(mpv_node& node);
// The QVariant form of a node libmpv returned.
QVariant toVariant(const mpv_node* node);

// Each returns libmpv's result (negative: refused); a null handle gives -1.
int command(mpv_handle* handle, const QVariant& args);
int setOption(mpv_handle* handle, const QString& name, const QVariant& value);
int setProperty(mpv_handle* handle, const QString& name, const QVariant& value);
// An invalid QVariant when libmpv cannot deliver the property.
QVariant getProperty(mpv_handle* handle, const QString& name);

} // namespace MpvNode
