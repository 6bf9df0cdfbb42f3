#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Where this computer can be reached by the phones in the room: one entry
// per address of a network interface that is up, IPv4 first (what a phone
// types and a QR code holds best), the loopback last (this computer only).
struct LocalAddress
{
    QHostAddress address;
    QString interfaceName; // as the system names it: "Ethernet", "wlan0"
};
QList<LocalAddress> LocalAddresses();

// The address to offer first: the first of LocalAddresses() that is not
// the loopback, or the loopback on a computer without a network.
QHostAddress DefaultLiveAddress();
