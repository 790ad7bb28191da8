#pragma once
// A stand-in for Plasma's power management policy agent
// (org.kde.Solid.PowerManagement.PolicyAgent) on a test's private bus, as
// PowerDevil declares it: HasInhibition(types) says whether an inhibition of
// any of those types is held, ListInhibitions lists (application, reason) of
// every one, InhibitionsChanged(added, removed) follows each change. The test
// says which inhibitions are held.

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QList>
#include <QObject>
#include <QStringList>
#include <map>

namespace glimmora::test {

struct AgentInhibition {
    QString application;
    QString reason;
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const AgentInhibition& inhibition) {
    argument.beginStructure();
    argument << inhibition.application << inhibition.reason;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, AgentInhibition& inhibition) {
    argument.beginStructure();
    argument >> inhibition.application >> inhibition.reason;
    argument.endStructure();
    return argument;
}

}  // namespace glimmora::test

Q_DECLARE_METATYPE(glimmora::test::AgentInhibition)

namespace glimmora::test {

class PolicyAgentStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.Solid.PowerManagement.PolicyAgent")
  public:
    explicit PolicyAgentStandIn(QObject* parent = nullptr) : QObject(parent) {
        qDBusRegisterMetaType<AgentInhibition>();
        qDBusRegisterMetaType<QList<AgentInhibition>>();
    }

    // Holds one inhibition of these types (1 interrupting the session, 2 the
    // profile, 4 the screen's settings) for application, in place of any other.
    void hold(uint types, const QString& application) {
        const QStringList removed =
            held_.empty() ? QStringList() : QStringList{held_.begin()->second.application};
        held_.clear();
        held_[types] = {application, "testing"};
        emit InhibitionsChanged({held_[types]}, removed);
    }
    void releaseAll() {
        QStringList removed;
        for (const auto& [types, inhibition] : held_) removed << inhibition.application;
        held_.clear();
        emit InhibitionsChanged({}, removed);
    }

  public slots:
    Q_SCRIPTABLE bool HasInhibition(uint types) const {
        for (const auto& [held, inhibition] : held_)
            if (held & types) return true;
        return false;
    }
    Q_SCRIPTABLE QList<glimmora::test::AgentInhibition> ListInhibitions() const {
        QList<AgentInhibition> list;
        for (const auto& [types, inhibition] : held_) list << inhibition;
        return list;
    }

  signals:
    Q_SCRIPTABLE void InhibitionsChanged(const QList<glimmora::test::AgentInhibition>& added,
                                         const QStringList& removed);

  private:
    std::map<uint, AgentInhibition> held_;
};

}  // namespace glimmora::test
