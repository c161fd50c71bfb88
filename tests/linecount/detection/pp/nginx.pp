# Install and run nginx.
class nginx (
  String $version = 'installed',
) {
  package { 'nginx':
    ensure => $version,
  }

  service { 'nginx':
    ensure  => running,
    enable  => true,
    require => Package['nginx'],
  }
}
