/*
 * Converts between QVariant and libmpv's node trees, and uses that to run commands and to read and
 * write options and properties. Outgoing values are built into a tree allocated here, passed to
 * libmpv and then released here; incoming trees belong to libmpv, are copied into a QVariant and
 * go back to its own free function. The two kinds of tree must not be mixed up, as each has its
 * own way of being freed. The calls use the library only if it is already loaded, and return -1 or
 * an invalid variant otherwise.
 */
#include "mpvnode.h"

#include "media/mpvlibrary.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <cstdlib>
#include <cstring>

namespace MpvNode {

namespace {

// Allocates with malloc to match the free in release. The extra byte takes the terminating zero
// that QByteArray keeps after its data: "ab" copies three bytes. Null when memory runs out.
char* copyText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    char* out = static_cast<char*>(std::malloc(size_t(bytes.size()) + 1));
    if (out)
        std::memcpy(out, bytes.constData(), size_t(bytes.size()) + 1);
    return out;
}

// Zeroed memory makes a half-built list releasable: num is 0, keys is null and each value has
// format MPV_FORMAT_NONE. With a count of 0, values stays null.
mpv_node_list* newList(int count)
{
    auto* list = static_cast<mpv_node_list*>(std::calloc(1, sizeof(mpv_node_list)));
    if (!list)
        return nullptr;
    if (count > 0) {
        list->values = static_cast<mpv_node*>(std::calloc(size_t(count), sizeof(mpv_node)));
        if (!list->values) {
            std::free(list);
            return nullptr;
        }
    }
    return list;
}

} // namespace

void build(mpv_node& node, const QVariant& value)
{
    // Stays so when the type has no counterpart or a list cannot be allocated, leaving release
    // nothing to free.
    node.format = MPV_FORMAT_NONE;
    switch (int(value.type())) {
    case QMetaType::Bool:
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList items = value.toList();
        mpv_node_list* list = newList(items.size());
        if (!list)
            return;
        // Recursion handles nested lists and maps. The list ("seek", 10) becomes an array of num
        // 2, holding a string node and an int64 node.
        for (int i = 0; i < items.size(); ++i)
            build(list->values[i], items.at(i));
        list->num = items.size();
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = list;
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap items = value.toMap();
        mpv_node_list* list = newList(items.size());
        if (!list)
            return;
        // At least one slot is requested because calloc may return null for a size of zero, which
        // would look like a failed allocation.
        list->keys = static_cast<char**>(std::calloc(size_t(qMax(1, items.size())), sizeof(char*)));
        int i = 0;
        for (auto it = items.cbegin(); it != items.cend() && list->keys; ++it, ++i) {
            list->keys[i] = copyText(it.key());
            build(list->values[i], it.value());
        }
        // Without keys no entry was built, so the node becomes an empty map and release never
        // reads the missing array.
        list->num = list->keys ? items.size() : 0;
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = list;
        return;
    }
    // Plain strings arrive here too, along with other types that QVariant can turn into text.
    default:
        if (value.canConvert<QString>()) {
            node.format = MPV_FORMAT_STRING;
            node.u.string = copyText(value.toString());
        }
        return;
    }
}

// Frees a tree made by build, children before the arrays that hold them. Nodes filled by libmpv go
// to free_node_contents instead.
void release(mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        std::free(node.u.string);
        break;
    case MPV_FORMAT_NODE_ARRAY:
    case MPV_FORMAT_NODE_MAP:
        if (mpv_node_list* list = node.u.list) {
            for (int i = 0; i < list->num; ++i) {
                release(list->values[i]);
                // Only maps have keys; for arrays the pointer is null.
                if (list->keys)
                    std::free(list->keys[i]);
            }
            std::free(list->values);
            std::free(list->keys);
            std::free(list);
        }
        break;
    default:
        break;
    }
    // A second release of the same node then does nothing.
    node.format = MPV_FORMAT_NONE;
}

// Copies the whole tree, so the result stays valid after the node is freed. Formats not handled
// here give an invalid variant.
QVariant toVariant(const mpv_node* node)
{
    if (!node)
        return QVariant();
    switch (node->format) {
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(node->u.string);
    case MPV_FORMAT_FLAG:
        return node->u.flag != 0;
    case MPV_FORMAT_INT64:
        return qlonglong(node->u.int64);
    case MPV_FORMAT_DOUBLE:
        return node->u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList out;
        if (mpv_node_list* list = node->u.list)
            for (int i = 0; i < list->num; ++i)
                out.append(toVariant(&list->values[i]));
        return out;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap out;
        if (mpv_node_list* list = node->u.list)
            for (int i = 0; i < list->num; ++i)
                out.insert(QString::fromUtf8(list->keys[i]), toVariant(&list->values[i]));
        return out;
    }
    default:
        return QVariant();
    }
}

int command(mpv_handle* handle, const QVariant& args)
{
    const MpvLibrary* mpv = MpvLibrary::loaded();
    if (!handle || !mpv)
        return -1;
    mpv_node node;
    build(node, args);
    mpv_node result;
    std::memset(&result, 0, sizeof(result));
    const int rc = mpv->command_node(handle, &node, &result);
    release(node);
    // The result is filled only when the command succeeds, and its contents are then ours to hand
    // back.
    if (rc >= 0)
        mpv->free_node_contents(&result);
    return rc;
}

namespace {

// Hands value as a node to one of libmpv's setters, which copy it.
int setNode(decltype(&MpvLibrary::set_option) setter, mpv_handle* handle, const QString& name, const QVariant& value)
{
    const MpvLibrary* mpv = MpvLibrary::loaded();
    if (!handle || !mpv)
        return -1;
    mpv_node node;
    build(node, value);
    // The setter names a field of the function table, so one body serves both options and
    // properties. The temporary holding the UTF-8 name lives until the call returns.
    const int rc = (mpv->*setter)(handle, name.toUtf8().constData(), MPV_FORMAT_NODE, &node);
    release(node);
    return rc;
}

} // namespace

int setOption(mpv_handle* handle, const QString& name, const QVariant& value)
{
    return setNode(&MpvLibrary::set_option, handle, name, value);
}

int setProperty(mpv_handle* handle, const QString& name, const QVariant& value)
{
    return setNode(&MpvLibrary::set_property, handle, name, value);
}

QVariant getProperty(mpv_handle* handle, const QString& name)
{
    const MpvLibrary* mpv = MpvLibrary::loaded();
    if (!handle || !mpv)
        return QVariant();
    mpv_node node;
    std::memset(&node, 0, sizeof(node));
    if (mpv->get_property(handle, name.toUtf8().constData(), MPV_FORMAT_NODE, &node) < 0)
        return QVariant();
    // The copy must be made before the next line frees the strings and lists it reads.
    const QVariant value = toVariant(&node);
    mpv->free_node_contents(&node);
    return value;
}

} // namespace MpvNode
