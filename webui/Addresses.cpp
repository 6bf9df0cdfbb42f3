/*
 * Sorts the addresses of running network interfaces by kind and joins the groups in a fixed order,
 * so the default is simply the first entry.
 */
#include "webui/Addresses.h"

#include <QNetworkInterface>

QList<LocalAddress> LocalAddresses()
{
    QList<LocalAddress> v4, v6, loopback;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        const QString name = i.humanReadableName();
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            // A link-local IPv6 address needs a zone index to be reached, so it is left out below.
            const QHostAddress a = e.ip();
            if (a.isLoopback())
                loopback.append({a, name});
            else if (a.protocol() == QAbstractSocket::IPv4Protocol)
                v4.append({a, name});
            else if (a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
                v6.append({a, name});
        }
    }
    // Keeps the list from being empty, which constFirst() in DefaultLiveAddress relies on.
    if (loopback.isEmpty())
        loopback.append({QHostAddress(QHostAddress::LocalHost), QString()});
    return v4 + v6 + loopback;
}

QHostAddress DefaultLiveAddress()
{
    return LocalAddresses().constFirst().address;
}
