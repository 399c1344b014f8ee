/*
 * Opens and closes the client's socket, sends through it and publishes its settings to form
 * descriptions. A socket is open exactly when binding_ is not null, and OpenBinding, reached from
 * SetActive and Send, is what sets it. While a description loads, SetActive only stores the value;
 * Loaded acts on it afterwards, so Active may come before Host or IPVersion in the description.
 */
#include "net/IdUDPClient.h"

#include "core/Exception.h"
#include "core/Properties.h"
#include "net/HostResolution.h"

TIdUDPClient::TIdUDPClient(TComponent* owner) : TIdComponent(owner) {}

TIdUDPClient::~TIdUDPClient() {
  SetActive(false);
}

void TIdUDPClient::SetBroadcastEnabled(bool enabled) {
  if (binding_)
    binding_->SetBroadcast(enabled);
  // Stored after the open socket has accepted it; if that call raises, the old setting stays.
  broadcastEnabled_ = enabled;
}

bool TIdUDPClient::Active() const noexcept {
  return binding_ != nullptr || (Loading() && streamedActive_);
}

void TIdUDPClient::SetActive(bool active) {
  if (Loading()) {
    streamedActive_ = active;
    return;
  }
  // Setting True again keeps the open socket instead of replacing it.
  if (active == Active())
    return;
  if (active) {
    OpenBinding();
  } else {
    binding_.reset();
  }
}

void TIdUDPClient::Send(const AnsiString& text) {
  // Resolved on each send and before any socket is opened, so a host that is not found does not
  // make the client active.
  const net::sys::IPAddress address = ResolveHost(host_, ipVersion_);
  if (!binding_)
    OpenBinding();
  binding_->SendTo(address, port_, text);
}

void TIdUDPClient::Loaded() {
  TIdComponent::Loaded();
  if (streamedActive_) {
    streamedActive_ = false;
    SetActive(true);
  }
}

void TIdUDPClient::OpenBinding() {
  auto binding = std::make_unique<TIdSocketHandle>();
  binding->AllocateSocket(ipVersion_);
  binding->SetBroadcast(broadcastEnabled_);
  // Handed over only when both calls have succeeded. If one raises, the local owner closes the
  // socket and binding_ is untouched.
  binding_ = std::move(binding);
}

namespace {

const Enumeration<TIdIPVersion> kIPVersions{
    {{Id_IPv4, "Id_IPv4"}, {Id_IPv6, "Id_IPv6"}},
    [](const AnsiString& /*name*/) { return AnsiString("Id_IPv4 or Id_IPv6 expected"); }};

TIdPort ReadPort(const PropertyValue& value) {
  const int port = value.AsInteger();
  // Checked before the cast, which would turn 65536 into port 0.
  if (port < 0 || port > 65535)
    throw EReadError("port out of range");
  return static_cast<TIdPort>(port);
}

}  // namespace

const PropertyTable& TIdUDPClient::Properties() const {
  // Built at the first call and shared by all clients, so it refers to members and holds no
  // client's values.
  static const PropertyTable table{
      &TIdComponent::Properties(),
      {
          PublishProperty("Active", &TIdUDPClient::SetActive),
          PublishProperty("Host", &TIdUDPClient::SetHost),
          PublishProperty("Port", &TIdUDPClient::SetPort, ReadPort),
          PublishProperty("IPVersion", &TIdUDPClient::SetIPVersion, kIPVersions),
          PublishProperty("BroadcastEnabled", &TIdUDPClient::SetBroadcastEnabled),
          PublishProperty("BufferSize", &TIdUDPClient::bufferSize_),
          PublishProperty("ReceiveTimeout", &TIdUDPClient::receiveTimeout_),
      }};
  return table;
}
