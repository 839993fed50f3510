#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

#include "base/crumbpath.h"

// The trail of a file page: its root, one crumb per opened folder and at most
// one search crumb. Tells the page which depth of its view stack to return to.
class BreadcrumbNavHelper : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isSearch READ isSearch NOTIFY isSearchChanged)
public:
    enum BreadcrumbNavRole {
        NavNameRole = Qt::UserRole + 1,
        NavIsSearchRole,
    };
    Q_ENUM(BreadcrumbNavRole)

    explicit BreadcrumbNavHelper(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_trail.size(); }
    bool isSearch() const { return m_isSearch; }
    int searchIndex() const { return m_searchIndex; }

    Q_INVOKABLE void append(const QString& name, bool isSearch = false);
    Q_INVOKABLE void search(const QString& keyword);
    Q_INVOKABLE void popIndex(int index);
    Q_INVOKABLE void pop();
    // Back to the crumb before the search crumb (the search box was emptied);
    // nothing outside a search.
    Q_INVOKABLE void endSearch();
    // The language changed: the root takes its name in the new language and
    // every crumb is shown again (a search crumb's words are translated when
    // shown); nothing on an empty trail.
    Q_INVOKABLE void renameRoot(const QString& name);

signals:
    void countChanged();
    void isSearchChanged();
    void pushIndex(int index);
    void searchData(QString keyword, bool hasSearch);

private:
    void removeLast();
    void setSearchMode(bool on, int index);

    QList<CrumbPath> m_trail;
    bool m_isSearch = false;
    int m_searchIndex = 0;
};
