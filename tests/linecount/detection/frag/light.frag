#version 300 es
precision mediump float;

in vec3 normal;
out vec4 fragColor;

const vec3 lightDir = vec3(0.0, 0.0, 1.0);

void main() {
    float d = max(dot(normalize(normal), lightDir), 0.0);
    fragColor = vec4(vec3(d), 1.0);
}
