// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IGC.h"
#include "core/cAppGC.h"

#include <QtTest>

namespace {

// Records what the release queue does with it.
class Releasable : public TiGC
{
public:
    explicit Releasable(QStringList *journal, QString name)
        : m_journal(journal)
        , m_name(std::move(name))
    { }
    bool getCanFree() const override { return m_canFree; }
    void setCanFree(bool aValue) override { m_canFree = aValue; }
    void ClearReferences() override { m_journal->append(m_name + QStringLiteral(" cleared")); }
    void Free() override
    {
        m_journal->append(m_name + QStringLiteral(" freed"));
        delete std::exchange(m_child, nullptr);
        delete this;
    }
    // Destroyed with this one, as a widget destroys its children.
    Releasable *m_child = nullptr;

private:
    QStringList *m_journal;
    QString m_name;
    bool m_canFree = false;
};

} // namespace

class TestGC : public QObject
{
    Q_OBJECT

private slots:
    void releasedLaterAndOnce()
    {
        QStringList journal;
        auto *first = new Releasable(&journal, QStringLiteral("a"));
        App::GCAdd(first);
        App::GCAdd(first);
        App::GCAdd(new Releasable(&journal, QStringLiteral("b")));
        App::GCFreeAll();
        // Nothing is freed before the event loop turns.
        QCOMPARE(journal,
                 QStringList({ QStringLiteral("a cleared"), QStringLiteral("a cleared"),
                               QStringLiteral("b cleared") }));
        QTRY_COMPARE(journal.mid(3),
                     QStringList({ QStringLiteral("a freed"), QStringLiteral("b freed") }));
        // Once is once: a later turn frees nothing again.
        App::GCFreeAll();
        QTRY_VERIFY(!App::GCBusy());
        QCOMPARE(journal.size(), 5);
    }

    // An owner may destroy a queued object first: the queue forgets it.
    void destroyedWhileQueued()
    {
        QStringList journal;
        auto *gone = new Releasable(&journal, QStringLiteral("gone"));
        App::GCAdd(gone);
        delete gone;
        auto *parent = new Releasable(&journal, QStringLiteral("parent"));
        parent->m_child = new Releasable(&journal, QStringLiteral("child"));
        App::GCAdd(parent);
        App::GCAdd(parent->m_child);
        App::GCFreeAll();
        QTRY_VERIFY(!App::GCBusy());
        QCOMPARE(journal.mid(3), QStringList { QStringLiteral("parent freed") });
    }

    // Armed with nothing queued, the release still ends: waiting for it returns.
    void emptyQueueEnds()
    {
        App::GCFreeAll();
        QVERIFY(App::GCBusy());
        QTRY_VERIFY(!App::GCBusy());
    }

    // Arming again before the timer fires frees the queue once, at the later time.
    void armedTwice()
    {
        QStringList journal;
        App::GCAdd(new Releasable(&journal, QStringLiteral("b")));
        App::GCFreeAll();
        App::GCFreeAll();
        QTRY_VERIFY(!App::GCBusy());
        QCOMPARE(journal, QStringList({ QStringLiteral("b cleared"), QStringLiteral("b freed") }));
    }
};

QTEST_GUILESS_MAIN(TestGC)
#include "tst_gc.moc"
