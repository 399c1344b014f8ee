#pragma once

#include <memory>

#include "net/IdComponent.h"
#include "net/IdSocketHandle.h"

// Sends texts as UDP datagrams to Host and Port through one socket, open while Active.
class TIdUDPClient : public TIdComponent {
 public:
  DECLARE_CLASS_NAME(TIdUDPClient)

  explicit TIdUDPClient(TComponent* owner);
  ~TIdUDPClient() override;

  const AnsiString& Host() const noexcept { return host_; }
  void SetHost(AnsiString host) { host_ = std::move(host); }
  TIdPort Port() const noexcept { return port_; }
  void SetPort(TIdPort port) noexcept { port_ = port; }
  TIdIPVersion IPVersion() const noexcept { return ipVersion_; }
  void SetIPVersion(TIdIPVersion version) noexcept { ipVersion_ = version; }
  bool BroadcastEnabled() const noexcept { return broadcastEnabled_; }
  void SetBroadcastEnabled(bool enabled);
  // Kept for receiving, which this component does not do.
  int BufferSize() const noexcept { return bufferSize_; }
  int ReceiveTimeout() const noexcept { return receiveTimeout_; }

  // True exactly when a socket is open, or while a True read from a description waits for
  // loading to end.
  bool Active() const noexcept;
  // True opens the socket, False closes it; while loading, the value is only remembered.
  void SetActive(bool active);

  // Sends the text's bytes, unchanged, as one datagram, opening a socket if none is open.
  void Send(const AnsiString& text);

  // The open socket, or null.
  const TIdSocketHandle* Binding() const noexcept { return binding_.get(); }

  void Loaded() override;
  const PropertyTable& Properties() const override;

 private:
  void OpenBinding();

  AnsiString host_;
  TIdPort port_ = 0;
  TIdIPVersion ipVersion_ = Id_IPv4;
  bool broadcastEnabled_ = false;
  int bufferSize_ = 8192;
  int receiveTimeout_ = -2;
  bool streamedActive_ = false;
  std::unique_ptr<TIdSocketHandle> binding_;
};
