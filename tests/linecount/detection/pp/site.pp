node 'web01.example.com' {
  include nginx
  file { '/var/www/index.html':
    ensure  => file,
    content => "hello\n",
  }
}

node default {
  notify { 'no role for this host': }
}
